#pragma once
// Buttons of a Menu. An item calls (target->*selector)(item) when it is
// activated while enabled. Its hit rectangle is its position minus anchor ×
// content size, in the menu's space: the item's own scale and rotation do
// not change where it can be hit.

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    static MenuItem* create(Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    MenuItem();
    ~MenuItem() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // Calls the target when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The target is not retained (it owns the menu, usually).
    void setTarget(Ref* target, SEL_MenuHandler selector);
    Ref* getTarget() const { return target_; }
    SEL_MenuHandler getSelector() const { return selector_; }

    Rect rect() const;

    // A transparent tap area that only widens a button is no stop for the
    // keyboard's focus (it can still be a dialog's cancel).
    void setKeyboardStop(bool stop) { keyboardStop_ = stop; }
    bool isKeyboardStop() const { return keyboardStop_; }

private:
    bool keyboardStop_ = true;
    Ref* target_ = nullptr;
    SEL_MenuHandler selector_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item shown by up to three nodes: normal, selected and disabled. Colour
// and opacity set on the item pass to the pictures.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Ref* target = nullptr,
                                  SEL_MenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// The same with pictures given by file name.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Null when the normal picture cannot be loaded; an empty selected or
    // disabled name means none.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Ref* target = nullptr,
                                 SEL_MenuHandler selector = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    bool init() override;
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             Ref* target, SEL_MenuHandler selector);

    void setNormalSpriteFrameName(const std::string& frame);
    void setSelectedSpriteFrameName(const std::string& frame);
    void setDisabledSpriteFrameName(const std::string& frame);
};

// Cycles through its sub-items; activating moves to the next one first and
// then calls back, so the call-back sees the new index.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);
    bool initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    std::vector<MenuItem*> items_;  // retained
    unsigned index_ = 0;
};

}  // namespace eng
