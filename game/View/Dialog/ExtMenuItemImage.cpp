/*
 * A menu button with an optional caption that shrinks to fit and a scale animation that makes it
 * breathe. The create overloads all end in the longest one, which fills in white, the default font
 * size or zero offsets where the caller gave none. Pressing, releasing, showing and hiding each
 * stop the running actions first, because two scale actions on one button would fight. The
 * animated press, release and pop-in end by calling runEasingScaleAction, which starts the
 * breathing again.
 */
#include "View/Dialog/ExtMenuItemImage.h"

#include "app/AudioHelper.h"
#include "engine/core/Actions.h"
#include "engine/widgets/LabelTTF.h"
#include "app/SoundEffects.h"

namespace {

const char* const BUTTON_FONT = "fonts/cartoon.ttf";

eng::FiniteTimeAction* scaleTo(float duration, float scale) { return eng::ScaleTo::create(duration, scale); }

}  // namespace

const eng::Color3B ExtMenuItemImage::DEFAULT_TEXT_COLOR{255, 255, 255};

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, const eng::Color3B& color, float fontSize,
                                           float offsetX, float offsetY, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated) {
    // A failed init deletes the item and returns null, so callers have to test the result. On
    // success the item is autoreleased: it lasts only if a parent or a retain keeps it.
    auto* item = new ExtMenuItemImage();
    if (!item->initWithNormalImage(normal, selected, text, color, fontSize, offsetX, offsetY, target, selector,
                                   animated)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, float fontSize, float offsetX, float offsetY,
                                           eng::Ref* target, eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, text, DEFAULT_TEXT_COLOR, fontSize, offsetX, offsetY, target, selector, animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, const eng::Color3B& color, float fontSize,
                                           eng::Ref* target, eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, text, color, fontSize, 0, 0, target, selector, animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, float fontSize, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, text, DEFAULT_TEXT_COLOR, fontSize, 0, 0, target, selector, animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, const eng::Color3B& color, float offsetX,
                                           float offsetY, eng::Ref* target, eng::SEL_MenuHandler selector,
                                           bool animated) {
    return create(normal, selected, text, color, DEFAULT_FONT_SIZE, offsetX, offsetY, target, selector, animated);
}

// The number of floats decides their meaning across the overloads: one is the font size, two are
// the offsets as here, and three are the font size followed by the offsets.
ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, float offsetX, float offsetY, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, text, DEFAULT_TEXT_COLOR, DEFAULT_FONT_SIZE, offsetX, offsetY, target, selector,
                  animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, const eng::Color3B& color, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, text, color, DEFAULT_FONT_SIZE, 0, 0, target, selector, animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           const std::string& text, eng::Ref* target, eng::SEL_MenuHandler selector,
                                           bool animated) {
    return create(normal, selected, text, DEFAULT_TEXT_COLOR, DEFAULT_FONT_SIZE, 0, 0, target, selector, animated);
}

ExtMenuItemImage* ExtMenuItemImage::create(const std::string& normal, const std::string& selected, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated) {
    return create(normal, selected, std::string(), DEFAULT_TEXT_COLOR, DEFAULT_FONT_SIZE, 0, 0, target, selector,
                  animated);
}

ExtMenuItemImage::ExtMenuItemImage() = default;
ExtMenuItemImage::~ExtMenuItemImage() = default;

bool ExtMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                           const std::string& text_, const eng::Color3B& color, float fontSize,
                                           float offsetX, float offsetY, eng::Ref* target,
                                           eng::SEL_MenuHandler selector, bool animated_) {
    // The base class gets an empty caption because the text is drawn by textLabel, made below with
    // its own font, colour and offset.
    if (!eng::MenuItemImage::initWithNormalImage(normal, selected, std::string(), target, selector)) return false;
    animated = animated_;
    if (animated) runEasingScaleAction();
    text = text_;
    if (!text.empty()) {
        textLabel = eng::LabelTTF::create(text, BUTTON_FONT, fontSize);
        if (textLabel) {
            textLabel->setColor(color);
            const eng::Size size = getContentSize();
            // An offset moves the caption by half its value: on a button 100 wide, offsetX 20
            // gives x = 60, which is 10 right of the centre.
            textLabel->setPosition((offsetX + size.width) / 2, (offsetY + size.height) / 2);
            addChild(textLabel);
            fitCaption();
        }
    }
    return true;
}

void ExtMenuItemImage::runEasingScaleAction() {
    stopAllActions();
    // The breathing swings around the scale found here: 1.0 gives 1.02 by 0.98 and back, and 0.8
    // after a press gives 0.82 by 0.78. Calling this in mid-breath would take a stretched scale as
    // the new centre. The sequences that call it end on an even scale first.
    const float sx = getScaleX();
    const float sy = getScaleY();
    runAction(eng::RepeatForever::create(eng::Sequence::create(eng::ScaleTo::create(0.7f, sx + 0.02f, sy - 0.02f),
                                                               eng::ScaleTo::create(0.7f, sx - 0.02f, sy + 0.02f),
                                                               nullptr)));
}

void ExtMenuItemImage::selected() {
    if (soundEnabled) AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
    eng::MenuItemImage::selected();
    // Stands before the animated test, so it also ends the breathing that a pop-in started on a
    // button made without animation. Such a button gets neither the squeeze nor the grey tint.
    stopAllActions();
    if (!animated) return;
    runAction(eng::Sequence::create(scaleTo(0.2f, 0.65f), scaleTo(0.1f, 0.85f), scaleTo(0.1f, 0.7f),
                                    scaleTo(0.1f, 0.8f),
                                    eng::CallFunc::create(this, callfunc_selector(ExtMenuItemImage::runEasingScaleAction)),
                                    nullptr));
    setColor(eng::Color3B(122, 122, 122));
}

void ExtMenuItemImage::unselected() {
    eng::MenuItemImage::unselected();
    stopAllActions();
    if (!animated) return;
    // The steps are absolute scales, so the button settles at 1.0 after 0.6 s wherever the press
    // left it, and whatever scale it was given before.
    runAction(eng::Sequence::create(scaleTo(0.2f, 1.15f), scaleTo(0.1f, 0.95f), scaleTo(0.1f, 1.05f),
                                    scaleTo(0.1f, 0.97f), scaleTo(0.1f, 1.0f),
                                    eng::CallFunc::create(this, callfunc_selector(ExtMenuItemImage::runEasingScaleAction)),
                                    nullptr));
    setColor(eng::Color3B(255, 255, 255));
}

void ExtMenuItemImage::setVisible(bool visible, bool animatedChange) {
    if (!animatedChange) {
        setVisible(visible);
        return;
    }
    stopAllActions();
    if (visible) {
        // The scale goes to 0 before the button becomes visible, so it cannot flash at full size
        // ahead of the pop-in.
        setScale(0);
        setVisible(true);
        // Ends breathing even on buttons made without animation.
        runAction(eng::Sequence::create(scaleTo(0.2f, 1.15f), scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.07f),
                                        scaleTo(0.1f, 0.99f), scaleTo(0.1f, 1.02f), scaleTo(0.1f, 1.0f),
                                        eng::CallFunc::create(this, callfunc_selector(ExtMenuItemImage::runEasingScaleAction)),
                                        nullptr));
    } else {
        // The button still counts as visible during the 0.2 s shrink; the null pointer then makes
        // setExtMenuItemDisplay hide it. The scale stays at 0 afterwards, so bring the button back
        // with the animated form, which ends at 1.0.
        runAction(eng::Sequence::create(
            scaleTo(0.2f, 0.0f),
            eng::CallFuncND::create(this, callfuncND_selector(ExtMenuItemImage::setExtMenuItemDisplay), nullptr),
            nullptr));
    }
}

// The data pointer carries the visibility to apply: null hides.
void ExtMenuItemImage::setExtMenuItemDisplay(eng::Node*, void* data) { setVisible(data != nullptr); }

// The label exists only if the button was created with a text. Without one the new value is stored
// but nothing is drawn. The fitting has to follow setString, as it measures the new text.
void ExtMenuItemImage::setBtnText(const std::string& value) {
    text = value;
    if (textLabel) textLabel->setString(value);
    fitCaption();
}

void ExtMenuItemImage::fitCaption() {
    if (!textLabel) return;
    const float room = getContentSize().width * CAPTION_WIDTH_SHARE;
    const float width = textLabel->getContentSize().width;
    // With room for 160 a caption 200 wide gets scale 0.8, and one that fits goes back to 1.0. The
    // content size does not include the label's own scale, so repeated calls do not shrink it
    // further.
    textLabel->setScale(width > room && width > 0 ? room / width : 1.0f);
}

// Changes the caption alone; the grey and white of a press and release are set on the button
// itself.
void ExtMenuItemImage::setBtnColor(const eng::Color3B& color) {
    if (textLabel) textLabel->setColor(color);
}
