/*
 * Connects the engine's input with the board's touch road. Finger touches are passed straight on,
 * while wheel and keys become sideways slides and are ignored when touches are off. The road calls
 * back into this layer, for instance to ask whether a hint covers a point. Desktop input is heard
 * only between onEnter and onExit.
 */
#include "View/FindCore/BoardScreen.h"

#include "View/Dialog/ConditionHintDialog.h"
#include "services/texts/LangFactory.h"
#include "data/T_String.h"
#include "round/NormalFind.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace {
constexpr float TOUCH_AREA_BOTTOM = 40;
}  // namespace

// The road only stores the reference to this half-built listener; its constructor calls nothing on
// it.
BoardScreen::BoardScreen(float tapSlop) : touchRoad(tapSlop, *this) {}

BoardScreen::~BoardScreen() = default;

void BoardScreen::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void BoardScreen::setTouchEnabled(bool enabled) {
    // Done first, so a held picture is let go and the board put back inside before the layer stops
    // taking touches.
    if (!enabled) touchRoad.reset();
    eng::Layer::setTouchEnabled(enabled);
}

void BoardScreen::onEnter() {
    eng::Layer::onEnter();
    eng::Director::getInstance()->getDesktopInput()->addDelegate(this);
}

void BoardScreen::onExit() {
    eng::Director::getInstance()->getDesktopInput()->removeDelegate(this);
    touchRoad.reset();
    eng::Layer::onExit();
}

// The wheel turned away from the player goes back towards the board's
// start, as the page keys' "up" does.
void BoardScreen::wheelScrolled(const eng::Vec2&, float steps) {
    if (isTouchEnabled()) touchRoad.scrollBy(steps * WHEEL_STEP);
}

void BoardScreen::navigationKeyPressed(eng::NavigationKey key) {
    if (!isTouchEnabled()) return;
    // On a screen 1000 wide a page is 800 points, so a fifth of the old view stays visible.
    const float page = eng::Director::getInstance()->getWinSize().width * PAGE_SHARE;
    switch (key) {
        // A positive slide moves the board to the right and so uncovers what lies to its left.
        case eng::NavigationKey::Left: touchRoad.scrollBy(ARROW_STEP); break;
        case eng::NavigationKey::Right: touchRoad.scrollBy(-ARROW_STEP); break;
        case eng::NavigationKey::PageUp: touchRoad.scrollBy(page); break;
        case eng::NavigationKey::PageDown: touchRoad.scrollBy(-page); break;
        default: break;
    }
}

bool BoardScreen::touchBegan(eng::Touch* touch) { return touchRoad.touchBegan(touch); }
void BoardScreen::touchMoved(eng::Touch* touch) { touchRoad.touchMoved(touch); }
void BoardScreen::touchEnded(eng::Touch* touch) { touchRoad.touchEnded(touch); }
void BoardScreen::touchCancelled(eng::Touch* touch) { touchRoad.touchCancelled(touch); }

bool BoardScreen::boardPointHidden(const eng::Vec2& worldPoint) const {
    for (eng::Node* child : getChildren()) {
        // Children of other types give null here and are passed over; one covering hint is enough.
        auto* hint = dynamic_cast<ConditionHintDialog*>(child);
        if (hint && hint->coversPoint(worldPoint)) return true;
    }
    return false;
}

void BoardScreen::showNewTargets(NormalFind& round, int z) {
    std::vector<int> slots = round.get_newfind();
    if (slots.empty()) return;
    std::vector<std::string> texts;
    for (int i : slots) {
        // Slots outside the round's range are skipped, and so are those with nothing left to
        // count. If no text remains, no hint is made.
        if (i < 0 || i >= NormalFind::SLOT_COUNT) continue;
        const FindingOne& slot = round.finding[i];
        if (slot.num > 0) texts.push_back(LangFactory::sharedLangFactory()->findText(slot.caty, slot.num));
    }
    if (texts.empty()) return;
    ConditionHintDialog* hint = ConditionHintDialog::create();
    hint->initialize(texts, ConditionHintDialog::ONE_SECOND, false, false, false);
    addChild(hint, z);
}

void BoardScreen::setBoardArea(const eng::Size& layerSize, float touchHeight, float snapWidth) {
    setContentSize(layerSize);
    // A touch height of 500 covers y from 40 to 540 in the layer's space.
    touchRoad.setTouchArea(eng::Rect(0, TOUCH_AREA_BOTTOM, layerSize.width, touchHeight));
    touchRoad.setBoardWidth(snapWidth);
}
