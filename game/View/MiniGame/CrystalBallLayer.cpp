/*
 * Runs the crystal-ball game from opening to prize. The opener calls create and then addUIPictue,
 * which builds the screen and schedules the hand hint. One finger at a time is followed, and
 * touchMoved measures each step it makes; a step that wins goes through addRewardLevel and, after
 * a short delay, updateUIView, which draws the prize and opens the dialog. The dialog's callback,
 * QuitCallBack, takes the layer away, while the close button leaves through pauseCallBack. Both
 * routes end in onExit, which drops the held nodes.
 */
#include "View/MiniGame/CrystalBallLayer.h"

#include "View/Dialog/DialogPictures.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/widgets/Menu.h"

CrystalBallLayer* CrystalBallLayer::create() {
    return eng::createChecked<CrystalBallLayer>();
}

// Pairs with the false posted in onExit, so the layer has to enter and leave a scene for the two
// to balance.
CrystalBallLayer::CrystalBallLayer() { reward_game::postHideMapBigMission(true); }

CrystalBallLayer::~CrystalBallLayer() = default;

bool CrystalBallLayer::init() {
    winSize = eng::Director::getInstance()->getWinSize();
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void CrystalBallLayer::initialize(GuanKa* level_) { level.reset(level_); }

void CrystalBallLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void CrystalBallLayer::addUIPictue() {
    const float W = winSize.width, H = winSize.height;
    closeMenu.reset(reward_game::addCloseMenu(this, this, menu_selector(CrystalBallLayer::pauseCallBack)));
    closeTouch.setMenu(closeMenu.get());

    reward_game::addTitle(this, "mofaball", 2)->setTag(TITLE_TAG);
    reward_game::addInstruction(this, "needMoney", 2, reward_game::INSTRUCTION_TAG);

    const eng::Vec2 centre(W / 2, 0.49f * H);
    eng::Sprite* flow = dialogPicture("shake/star_flow.png");
    flow->setAnchorPoint(eng::Vec2(0.5f, 1));
    flow->setPosition(W / 2, 0.35f * H);
    addChild(flow);

    struct Ring {
        const char* file;
        float degrees;
    };
    const Ring rings[] = {{"shake/star_back.png", 2000},
                          {"shake/star_down.png", 3000},
                          {"shake/star_middle.png", 3500},
                          {"shake/star_up.png", 4000}};
    for (const Ring& r : rings) {
        eng::Sprite* ring = dialogPicture(r.file);
        ring->setPosition(centre);
        addChild(ring);
        ring->runAction(eng::RepeatForever::create(eng::RotateTo::create(100, r.degrees)));
    }
    ball.reset(dialogPicture("shake/ball_ku.png"));
    ball->setPosition(centre);
    addChild(ball.get());
    eng::Sprite* shine = dialogPicture("shake/ball_higlight.png");
    shine->setPosition(centre);
    addChild(shine);
    eng::Sprite* glow = dialogPicture("shake/high_light.png");
    glow->setAnchorPoint(eng::Vec2(0.5f, 1));
    glow->setPosition(W / 2, 0.76f * H);
    addChild(glow);

    // The hint runs as an action of the layer itself, so stopAllActions cancels it when the game
    // is won or closed within the first 5 seconds.
    runAction(eng::Sequence::create(eng::DelayTime::create(HAND_HINT_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(CrystalBallLayer::addhandTips)),
                                    nullptr));
}

void CrystalBallLayer::addhandTips() {
    if (getChildByTag(reward_game::HAND_TAG)) return;
    const float W = winSize.width, H = winSize.height;
    eng::Sprite* hand = reward_game::handPicture();
    hand->setPosition(0.57f * W, 0.5f * H);
    addChild(hand, 100, reward_game::HAND_TAG);
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(1.5f, eng::Vec2(0.47f * W, 0.5f * H)),
                              eng::MoveTo::create(1.5f, eng::Vec2(0.57f * W, 0.5f * H)), nullptr)));
}

bool CrystalBallLayer::touchBegan(eng::Touch* touch) {
    // One finger at a time; a second one is swallowed and ignored.
    if (!touchFree) return true;
    touchFree = false;
    trackedTouch = touch->getID();
    closeTouch.began(touch);
    return true;
}

// Only the step since the previous sample counts, so distance never adds up: three moves of 6
// points do not win, nor does one of exactly 10, but one of 11 does. boundingBox is in layer
// coordinates and the touch in screen coordinates, which agree while the layer sits unscaled at
// the origin.
void CrystalBallLayer::touchMoved(eng::Touch* touch) {
    if (touch->getID() != trackedTouch) return;
    closeTouch.moved(touch);
    if (!ball || rewarding) return;
    const eng::Vec2 now = touch->getLocation(), before = touch->getPreviousLocation();
    const eng::Rect area = ball->boundingBox();
    if (area.containsPoint(now) && area.containsPoint(before) && now.distance(before) > MIN_STROKE_STEP) {
        addRewardLevel(this);
    }
}

void CrystalBallLayer::touchEnded(eng::Touch* touch) {
    if (touch->getID() != trackedTouch) return;
    // Freed before the menu hears of the release, so tracking is already reset whatever the menu's
    // callback does.
    dropTracking();
    closeTouch.ended(touch);
}

void CrystalBallLayer::touchCancelled(eng::Touch* touch) { touchEnded(touch); }

void CrystalBallLayer::dropTracking() {
    touchFree = true;
    trackedTouch = -1;
}

// Order matters here: stopAllActions must come before the new sequence, or it would cancel the
// reward too. The rewarding flag stops a further stroke from starting this twice.
void CrystalBallLayer::addRewardLevel(eng::Ref*) {
    rewarding = true;
    stopAllActions();
    setTouchEnabled(false);
    dropTracking();
    closeTouch.drop();
    removeAllChildren();
    runAction(eng::Sequence::create(eng::DelayTime::create(REWARD_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(CrystalBallLayer::updateUIView)),
                                    nullptr));
}

void CrystalBallLayer::updateUIView() {
    reward_game::lockLevel(level.get());
    const std::vector<Gift> prizes = reward_game::drawPrize(false);
    // Hidden rather than removed, because the layer is still the target of the dialog's callback.
    // The dialog goes to the parent, since a child of a hidden layer would not be drawn.
    setVisible(false);
    won = true;
    if (prizes.empty()) {
        QuitCallBack();
        return;
    }
    reward_game::openRewardDialog(getParent(), prizes.front(), this,
                                  callfunc_selector(CrystalBallLayer::QuitCallBack));
}

void CrystalBallLayer::QuitCallBack() {
    // Removal may drop the last outside reference, so the layer holds itself until the end; no
    // member may be used after release().
    retain();
    stopAllActions();
    reward_game::lockLevel(level.get());
    reward_game::announceGameLeft();
    removeFromParentAndCleanup(true);
    release();
}

// Closing before the prize is drawn neither locks the level nor announces that the game was left.
void CrystalBallLayer::pauseCallBack(eng::Ref*) {
    retain();
    stopAllActions();
    if (won) reward_game::announceGameLeft();
    removeFromParentAndCleanup(true);
    release();
}

void CrystalBallLayer::onExit() {
    closeMenu.reset();
    ball.reset();
    closeTouch.drop();
    setTouchEnabled(false);
    reward_game::postHideMapBigMission(false);
    removeAllChildren();
    eng::LayerColor::onExit();
}
