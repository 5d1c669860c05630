/*
 * Builds a modal question box from a dimming layer, a panel, button pictures and labels, and turns
 * touches and keys into one call of the `answer` callback. yesRect() and noRect() give the places
 * for drawing, hit tests and the keyboard frame alike, so the three cannot drift apart. A touch
 * released on a button, Enter on a framed one and the cancel and back keys end in answer(); a box
 * taken off the stage from outside ends in onExit(), and dismiss() closes it silently. These three
 * share `answered_`, set before the callback or the removal, which keeps the callback to one call
 * at most.
 */
#include "desktop/HostDialog.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Scale9Sprite.h"

namespace {
const eng::Color4B DIM(0, 0, 0, 160);
// The game's cream panel, drawn at any size from its corners and edges.
constexpr const char* PANEL = "sbResources/AwardLevelUnlock/bg0.png";
// The stretchable middle of the panel picture, starting 40 in from its corner; the corners outside
// it keep their size when the panel is resized.
const eng::Rect PANEL_CAPS(40, 40, 278, 152);
constexpr float PANEL_W = 420, PANEL_H = 220;
constexpr float BUTTON_W = 140, BUTTON_H = 56;
const eng::Color3B TEXT(70, 50, 30);
const eng::Color3B BUTTON_TEXT(255, 255, 255);
// The game's own font: it carries every character the host writes.
constexpr const char* FONT = "fonts/cartoon.ttf";
constexpr float QUESTION_SIZE = 26, BUTTON_TEXT_SIZE = 24;

// Labels go in at order 1 to stay above the pictures, which are added without an order. A label
// that cannot be made is left out and the box still opens.
void addText(eng::Node* parent, const std::string& text, float size, eng::Color3B colour,
             eng::Vec2 centre, eng::Size box = eng::Size()) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, FONT, size, box, eng::TextAlignment::Center);
    if (!label) return;
    label->setColor(colour);
    label->setPosition(centre);
    parent->addChild(label, 1);
}

// A picture stretched over `rect`, or a plain patch of colour when the
// content lacks it.
void addPicture(eng::Node* parent, const std::string& file, const eng::Rect& rect, const eng::Rect& caps,
                eng::Color4B fallback) {
    if (eng::Scale9Sprite* picture = eng::Scale9Sprite::create(file, caps)) {
        picture->setPreferredSize(rect.size);
        // Anchored at the corner, so that rect.origin places the picture just as it places the
        // colour patch below.
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(rect.origin);
        parent->addChild(picture);
        return;
    }
    auto* patch = eng::LayerColor::create(fallback, rect.size.width, rect.size.height);
    patch->setPosition(rect.origin);
    parent->addChild(patch);
}
}  // namespace

// If the setup fails, the half-built box is deleted and `answer` is never called. On success the
// box is autoreleased, so the caller has to add it to a parent, or retain it, to keep it.
HostDialog* HostDialog::create(const std::string& question, const std::string& yesText, const std::string& noText,
                               bool yesIsSafe, std::function<void(bool)> answer) {
    auto* dialog = new HostDialog();
    if (!dialog->initWithQuestion(question, yesText, noText, yesIsSafe, std::move(answer))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool HostDialog::initWithQuestion(const std::string& question, const std::string& yesText, const std::string& noText,
                                  bool yesIsSafe, std::function<void(bool)> answer) {
    if (!eng::Layer::init()) return false;
    question_ = question;
    answer_ = std::move(answer);
    // Set before the first use of yesRect() and noRect(), which choose their places by it.
    oneButton_ = noText.empty();
    yesPicture_ = yesIsSafe ? INVITING_BUTTON : PLAIN_BUTTON;
    noPicture_ = yesIsSafe ? PLAIN_BUTTON : INVITING_BUTTON;
    const eng::Size win = getContentSize();

    // The first child, so that the panel and the buttons added later are drawn over the dimming.
    addChild(eng::LayerColor::create(DIM, win.width, win.height));
    addPicture(this, PANEL, eng::Rect((win.width - PANEL_W) / 2, (win.height - PANEL_H) / 2, PANEL_W, PANEL_H),
               PANEL_CAPS, eng::Color4B(250, 242, 226, 255));
    const eng::Rect buttonCaps(26, 20, 88, 16);
    addPicture(this, yesPicture_, yesRect(), buttonCaps, eng::Color4B(40, 136, 34, 255));
    if (!oneButton_) addPicture(this, noPicture_, noRect(), buttonCaps, eng::Color4B(22, 84, 170, 255));
    // The text is centred 0.64 * 220 = 140.8 above the panel's lower edge, over the buttons, which
    // take 24 to 80. It wraps at 420 - 40 = 380.
    addText(this, question, QUESTION_SIZE, TEXT,
            eng::Vec2(win.width / 2, (win.height - PANEL_H) / 2 + PANEL_H * 0.64f),
            eng::Size(PANEL_W - 40, 0));
    addText(this, yesText, BUTTON_TEXT_SIZE, BUTTON_TEXT, eng::Vec2(yesRect().getMidX(), yesRect().getMidY() + 2));
    if (!noText.empty()) {
        addText(this, noText, BUTTON_TEXT_SIZE, BUTTON_TEXT, eng::Vec2(noRect().getMidX(), noRect().getMidY() + 2));
    }
    eng::log("host dialog: \"%s\" [%s | %s]", question.c_str(), yesText.c_str(), noText.c_str());

    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Worked out from the content size at each call. At a width of 800, yes spans 240 to 380 and no
// 420 to 560; a single button spans 330 to 470.
eng::Rect HostDialog::yesRect() const {
    const eng::Size win = getContentSize();
    if (oneButton_) return eng::Rect(win.width / 2 - BUTTON_W / 2, (win.height - PANEL_H) / 2 + 24, BUTTON_W, BUTTON_H);
    return eng::Rect(win.width / 2 - 20 - BUTTON_W, (win.height - PANEL_H) / 2 + 24, BUTTON_W, BUTTON_H);
}

eng::Rect HostDialog::noRect() const {
    const eng::Size win = getContentSize();
    if (oneButton_) return eng::Rect();
    return eng::Rect(win.width / 2 + 20, (win.height - PANEL_H) / 2 + 24, BUTTON_W, BUTTON_H);
}

void HostDialog::registerWithTouchDispatcher() {
    // Both settings come ahead of the base call, to be in place when the layer registers.
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    eng::Layer::registerWithTouchDispatcher();
}

bool HostDialog::touchBegan(eng::Touch*) {
    return true;  // modal: nothing below gets the touch
}

// The point of release decides, not where the touch began; lifting the finger off the buttons
// leaves the box open.
void HostDialog::touchEnded(eng::Touch* touch) {
    const eng::Vec2 at = touch->getLocation();
    if (yesRect().containsPoint(at)) {
        answer(true);
    } else if (noRect().containsPoint(at)) {
        answer(false);
    }
}

void HostDialog::keyBackClicked() { answer(false); }

void HostDialog::onEnter() {
    // Paired with the removal in onExit(), so the box holds the key focus only while it is on the
    // stage.
    eng::Director::getInstance()->getKeyFocus()->push(this);
    eng::Layer::onEnter();
}

bool HostDialog::cancelKey() {
    answer(false);
    return true;
}

bool HostDialog::focusKey(eng::NavigationKey key) {
    const int buttons = oneButton_ ? 1 : 2;
    switch (key) {
        case eng::NavigationKey::Enter:
            // With nothing framed yet, Enter answers nothing and goes on to frame a button, as the
            // arrows do.
            if (focused_ >= 0) {
                answer(focused_ == 0);
                return true;
            }
            break;
        case eng::NavigationKey::Tab:
        case eng::NavigationKey::BackTab:
        case eng::NavigationKey::Left:
        case eng::NavigationKey::Right:
        case eng::NavigationKey::Up:
        case eng::NavigationKey::Down:
            if (focused_ >= 0) {
                // With two buttons each of these keys toggles between 0 and 1, whatever its
                // direction; with one, (0 + 1) % 1 stays at 0.
                frameButton((focused_ + 1) % buttons);
                return true;
            }
            break;
        default: return true;
    }
    frameButton(buttons - 1);  // the first key frames the button that loses nothing
    return true;
}

void HostDialog::frameButton(int button) {
    focused_ = button;
    if (focusFrame_) focusFrame_->removeFromParentAndCleanup(true);
    const eng::Rect r = button == 0 ? yesRect() : noRect();
    constexpr float WIDTH = 4;
    focusFrame_ = eng::Node::create();
    // Four bars, 4 thick, with a gap of 4 around the button. For a button of 140 by 56 the level
    // bars are 156 long and cover the corners, and the upright ones between them are 64 high.
    for (const eng::Rect& bar : {eng::Rect(r.getMinX() - 2 * WIDTH, r.getMinY() - 2 * WIDTH, r.size.width + 4 * WIDTH, WIDTH),
                                 eng::Rect(r.getMinX() - 2 * WIDTH, r.getMaxY() + WIDTH, r.size.width + 4 * WIDTH, WIDTH),
                                 eng::Rect(r.getMinX() - 2 * WIDTH, r.getMinY() - WIDTH, WIDTH, r.size.height + 2 * WIDTH),
                                 eng::Rect(r.getMaxX() + WIDTH, r.getMinY() - WIDTH, WIDTH, r.size.height + 2 * WIDTH)}) {
        auto* part = eng::LayerColor::create(eng::Color4B(255, 214, 0, 255), bar.size.width, bar.size.height);
        part->setPosition(bar.origin);
        focusFrame_->addChild(part);
    }
    addChild(focusFrame_);
}

void HostDialog::onExit() {
    eng::Director::getInstance()->getKeyFocus()->remove(this);
    eng::Layer::onExit();
    // False only when the box was removed from outside: answer() and dismiss() set the flag before
    // their removal leads here.
    if (!answered_) {
        answered_ = true;
        eng::log("host dialog: closed without an answer");
        if (answer_) answer_(false);
    }
}

void HostDialog::answer(bool yes) {
    // Stops a second press, and also a call made from within the callback.
    if (answered_) return;
    answered_ = true;
    eng::log("host dialog: answered %s", yes ? "yes" : "no");
    // Keep ourselves alive through the answer, which may replace the scene.
    retain();
    if (answer_) answer_(yes);
    // Comes after the callback, and onExit() stays quiet because the flag is set. The release that
    // follows may free the box, so no member may be used after it.
    removeFromParentAndCleanup(true);
    release();
}

void HostDialog::dismiss() {
    if (answered_) return;
    // Without this, the removal below would make onExit() answer no.
    answered_ = true;
    eng::log("host dialog: closed by the host");
    removeFromParentAndCleanup(true);
}
