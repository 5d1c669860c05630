#pragma once
// The game's picture button: a click sound, springy press and release,
// optional breathing, a pop-in and shrink-out, and an optional text label.

#include <string>

#include "engine/widgets/MenuItem.h"

namespace eng {
// A forward declaration is enough here, as the header holds only a pointer to the label.
class LabelTTF;
}

class ExtMenuItemImage : public eng::MenuItemImage {
public:
    static const eng::Color3B DEFAULT_TEXT_COLOR;
    static constexpr float DEFAULT_FONT_SIZE = 32;
    // A caption wider than this share of its button is set smaller to fit
    // (English captions run longer than Chinese ones).
    static constexpr float CAPTION_WIDTH_SHARE = 0.84f;

    // With text, colour, size and both offsets.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    const eng::Color3B& color, float fontSize, float offsetX, float offsetY,
                                    eng::Ref* target, eng::SEL_MenuHandler selector, bool animated);
    // With text, size and offsets.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    float fontSize, float offsetX, float offsetY, eng::Ref* target,
                                    eng::SEL_MenuHandler selector, bool animated);
    // With text, colour and size.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    const eng::Color3B& color, float fontSize, eng::Ref* target,
                                    eng::SEL_MenuHandler selector, bool animated);
    // With text and size.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    float fontSize, eng::Ref* target, eng::SEL_MenuHandler selector, bool animated);
    // With text, colour and offsets.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    const eng::Color3B& color, float offsetX, float offsetY, eng::Ref* target,
                                    eng::SEL_MenuHandler selector, bool animated);
    // With text and offsets.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    float offsetX, float offsetY, eng::Ref* target, eng::SEL_MenuHandler selector,
                                    bool animated);
    // With text and colour.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    const eng::Color3B& color, eng::Ref* target, eng::SEL_MenuHandler selector,
                                    bool animated);
    // With text only.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& text,
                                    eng::Ref* target, eng::SEL_MenuHandler selector, bool animated);
    // Without text.
    static ExtMenuItemImage* create(const std::string& normal, const std::string& selected, eng::Ref* target,
                                    eng::SEL_MenuHandler selector, bool animated);

    // Public, but a bare object has no pictures or label; use create, which also handles a failed
    // init and ownership.
    ExtMenuItemImage();
    ~ExtMenuItemImage() override;

    // Meant to run once per object, from create: a second call would add another label beside the
    // first.
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& text,
                             const eng::Color3B& color, float fontSize, float offsetX, float offsetY,
                             eng::Ref* target, eng::SEL_MenuHandler selector, bool animated);

    // Both overrides call the base class first or right after the sound, so its own picture
    // handling still takes place.
    void selected() override;
    void unselected() override;

    using eng::MenuItemImage::setVisible;
    // Plain visibility when not animated; otherwise pop in or shrink out.
    void setVisible(bool visible, bool animated);
    void runEasingScaleAction();
    // Has the signature CallFuncND needs; the node argument is ignored.
    void setExtMenuItemDisplay(eng::Node* node, void* data);

    // Read at each press, so a change counts from the next one.
    void setSoundEnable(bool enabled) { soundEnabled = enabled; }
    bool isSoundEnabled() const { return soundEnabled; }
    // Tells how the button was created, not whether it is moving now: a button made without
    // animation still breathes after an animated show, while this stays false.
    bool isAnimated() const { return animated; }
    void setBtnText(const std::string& text);
    void setBtnColor(const eng::Color3B& color);
    // Null when the button was made with empty text or the label could not be created, so check
    // before use.
    eng::LabelTTF* getTextLabel() const { return textLabel; }

private:
    void fitCaption();
    bool soundEnabled = true;
    bool animated = false;
    std::string text;
    eng::LabelTTF* textLabel = nullptr;  // a child
};
