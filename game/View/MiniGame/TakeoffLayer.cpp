/*
 * Runs a scratch card: a cover painted into a render texture is rubbed away under the finger until
 * enough separate spots are counted. touchMoved drives it, with eraseTexture changing the picture
 * and checkPoint counting spots in cover pixels. The prize is drawn while the screen is built but
 * granted later, either by delayTimeCall after the reveal or by closeCallBack once the cover has
 * been rubbed. A null scratchSurface marks the card as gone and stops further rubbing.
 */
#include "View/MiniGame/TakeoffLayer.h"

#include <cstdlib>

#include "View/Dialog/DialogPictures.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/RenderTexture.h"
#include "player/UserData.h"

namespace {
constexpr const char* COVER_FILE = "shake/gua_pic.png";
// A marker and not a place to rub: eraseTexture compares its argument with it to know that the
// cover is to be painted.
const eng::Vec2 DRAW_WHOLE_COVER(-100, -100);
// Adds nothing of the brush and keeps 1 - alpha of what is there: an opaque brush pixel clears the
// cover, one with alpha 0.25 leaves three quarters of it.
const eng::BlendFunc ERASE{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha};
constexpr int TOP_Z = 100;
}  // namespace

TakeoffLayer* TakeoffLayer::create() {
    return eng::createChecked<TakeoffLayer>();
}

TakeoffLayer::TakeoffLayer() { reward_game::postHideMapBigMission(true); }

TakeoffLayer::~TakeoffLayer() {
    reward_game::postHideMapBigMission(false);
}

bool TakeoffLayer::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    prizeOwed = false;
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    // Draws the prize already, before initialize() has given the level. The draw uses the selected
    // level; the one from initialize() only serves for locking.
    initUIView();
    return true;
}

void TakeoffLayer::initialize(GuanKa* level_) { level.reset(level_); }

void TakeoffLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void TakeoffLayer::initUIView() {
    revealed = false;
    scratchPoints.clear();
    scratchCount = 0;
    initErase();
    reward_game::addTitle(this, "guaguaka");
    eng::Sprite* gift = dialogPicture("shake/gua_gift.png");
    gift->setPosition(winSize.width / 2, 0.58f * winSize.height);
    addChild(gift);
    reward_game::addInstruction(this, "guaguale", TOP_Z, reward_game::INSTRUCTION_TAG);
    closeMenu.setMenu(reward_game::addCloseMenu(this, this, menu_selector(TakeoffLayer::closeCallBack)));
    runAction(eng::Sequence::create(eng::DelayTime::create(HAND_HINT_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(TakeoffLayer::addhandTips)),
                                    nullptr));
}

// The order of adding stacks the card: the back with the prize caption first, the scratch surface
// above it. The cover and the brush are not children; they are held by reference and only drawn
// into the surface.
void TakeoffLayer::initErase() {
    const eng::Vec2 centre(winSize.width / 2, 0.3f * winSize.height);
    eng::Sprite* back = dialogPicture("shake/gua_back.png");
    back->setPosition(centre);
    addChild(back);

    // Drawn now, granted once the card is rubbed off (or closed after a rub).
    const std::vector<Gift> drawn = reward_game::drawPrize(true);
    hasPrize = !drawn.empty();
    if (hasPrize) {
        // Only the first gift drawn is shown and granted.
        prize = drawn.front();
        eng::LabelTTF* caption =
            reward_game::prizeCaptionLabel(prize, 40, eng::Size(250, 50), eng::Color3B(255, 0, 0));
        const eng::Size b = back->getContentSize();
        caption->setPosition(b.width / 2, b.height / 2);
        back->addChild(caption);
    }

    // As large as the window and centred in it, so layer coordinates serve as drawing positions
    // without conversion.
    scratchSurface = eng::RenderTexture::create(static_cast<int>(winSize.width), static_cast<int>(winSize.height));
    scratchSurface->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(scratchSurface);

    cover.reset(dialogPicture(COVER_FILE));
    cover->setPosition(centre);
    brush.reset(dialogPicture("shake/gua_point.png"));
    // A separate copy of the picture for reading alpha. Rubbing doesn't change it, so a cleared
    // spot still reads as cover and checkPoint has to sort out repeats.
    if (!coverPixels.initWithFile(COVER_FILE)) eng::log("scratch card: no cover pixels, nothing will count");
    // Needs the surface, the cover and the brush, so it comes last.
    eraseTexture(DRAW_WHOLE_COVER);
}

void TakeoffLayer::eraseTexture(const eng::Vec2& point) {
    if (!scratchSurface) return;  // the card is gone (the prize is being shown)
    scratchSurface->begin();
    if (point == DRAW_WHOLE_COVER) {
        scratchSurface->drawNode(cover.get(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    } else {
        // A real rub ends the need for the hint: a hand on show goes, and one still waiting for
        // its delay won't appear.
        handHintAllowed = false;
        removeChildByTag(reward_game::HAND_TAG);
    }
    brush->setPosition(point);
    scratchSurface->drawNode(brush.get(), ERASE);
    scratchSurface->end();

    // The flag lets the effect and the delayed end start once, though rubbing may go on during the
    // delay.
    if (!revealed && scratchCount >= REVEAL_COUNT) {
        revealed = true;
        addChild(SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/scratchCard.sbi"), TOP_Z);
        runAction(eng::Sequence::create(eng::DelayTime::create(REVEAL_DELAY),
                                        eng::CallFunc::create(this, callfunc_selector(TakeoffLayer::delayTimeCall)),
                                        nullptr));
    }
}

// Measures from the cover's lower left corner. The 0.3 must match the centre used in initErase. In
// a window 960 wide with a cover 400 wide, x = 300 becomes 300 - 480 + 200 = 20.
TakeoffLayer::CoverPoint TakeoffLayer::toCoverPixel(const eng::Vec2& p) const {
    const eng::Size c = cover ? cover->getContentSize() : eng::Size();
    return CoverPoint{static_cast<int>(p.x - winSize.width / 2 + c.width / 2),
                      static_cast<int>(p.y - 0.3f * winSize.height + c.height / 2)};
}

bool TakeoffLayer::isInPixel(int px, int py) const {
    // As unsigned numbers, negative places fall outside as well.
    if (px == 0 || py == 0) return false;
    if (static_cast<unsigned>(px) >= static_cast<unsigned>(coverPixels.width())) return false;
    if (static_cast<unsigned>(py) >= static_cast<unsigned>(coverPixels.height())) return false;
    // py counts upwards and picture rows count down from the top, hence the flip. A py of 0 would
    // ask for row height(), one past the last, which is why it was refused above.
    return coverPixels.pixelAt(px, coverPixels.height() - py).a != 0;
}

// Counts a spot only if it lies outside the square around every kept one, so rubbing in one place
// doesn't add up. If the reach were 10, a kept (50, 50) would block (60, 40) but not (61, 50).
// Nothing counts until touchMoved has stored the first spot.
void TakeoffLayer::checkPoint(const eng::Vec2& point) {
    if (scratchPoints.empty()) return;
    const CoverPoint c = toCoverPixel(point);
    for (const CoverPoint& kept : scratchPoints) {
        if (std::abs(kept.x - c.x) <= KEPT_POINT_REACH && std::abs(kept.y - c.y) <= KEPT_POINT_REACH) return;
    }
    scratchPoints.push_back(c);
    ++scratchCount;
}

bool TakeoffLayer::touchBegan(eng::Touch* touch) {
    closeMenu.began(touch);
    // Claims the touch even off the close button, since the rubbing depends on the moves that
    // follow.
    return true;
}

void TakeoffLayer::touchMoved(eng::Touch* touch) {
    closeMenu.moved(touch);
    // A finger still on the glass when the card goes rubs nothing more.
    if (!scratchSurface) return;
    const eng::Vec2 now = touch->getLocation();
    // The cover is not in the scene, but initErase gave it the position it is painted at, so its
    // box matches what the player sees.
    if (!cover->boundingBox().containsPoint(now)) return;

    const CoverPoint at = toCoverPixel(now);
    if (isInPixel(at.x, at.y)) {
        // The first rub on the cover itself starts the count (uncounted).
        if (scratchPoints.empty()) scratchPoints.push_back(at);
        // From the first rub on the cover the card is played: the level is locked at once, and
        // closing early still grants the prize.
        prizeOwed = true;
        reward_game::lockLevel(level.get());
        checkPoint(now);
    }

    const eng::Vec2 before = touch->getPreviousLocation();
    const float dist = now.distance(before);
    if (dist > 5) {
        // A quick stroke rubs ahead of the finger along its direction.
        const int n = static_cast<int>(dist * 0.25f);
        eng::log("%d----------------", n);
        for (int i = 0; i < n; ++i) {
            const eng::Vec2 q = now + (now - before) * (4.0f * static_cast<float>(i) / static_cast<float>(n));
            eraseTexture(q);
            checkPoint(q);
        }
        // The flag holds back the next sound for 0.2 s or until the finger lifts; shorter strokes
        // stay silent.
        if (scratchSoundAllowed && dist > 20) {
            scratchSoundAllowed = false;
            AudioHelper::stopAllEffects();
            AudioHelper::playEffect(SoundEffects::MAP_SCRATCH, false);
            runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2f),
                eng::CallFunc::create(this, callfunc_selector(TakeoffLayer::playGuaGuaSound)), nullptr));
        }
    }
    // Comes after the counting, so a count that has just reached the limit starts the reveal
    // within the same move.
    eraseTexture(now);
}

void TakeoffLayer::touchEnded(eng::Touch* touch) {
    // Set before the menu gets the touch, because the close button may remove this layer.
    scratchSoundAllowed = true;
    closeMenu.ended(touch);
}

void TakeoffLayer::touchCancelled(eng::Touch* touch) { closeMenu.ended(touch); }

void TakeoffLayer::addhandTips() {
    if (!handHintAllowed || getChildByTag(reward_game::HAND_TAG)) return;
    const float coverWidth = cover->getContentSize().width;
    eng::Sprite* hand = reward_game::handPicture();
    // With a cover 400 wide the hand starts 160 left of the centre, moves to 240 right of it and
    // returns, 2 s for a round.
    hand->setPosition(winSize.width / 2 - 0.4f * coverWidth, 0.25f * winSize.height);
    addChild(hand, TOP_Z, reward_game::HAND_TAG);
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(1, eng::Vec2(coverWidth, 0)), eng::MoveBy::create(1, eng::Vec2(-coverWidth, 0)), nullptr)));
}

void TakeoffLayer::playGuaGuaSound() { scratchSoundAllowed = true; }

// The draw was made without granting, so this is where the player gets the prize; without one it
// does nothing.
void TakeoffLayer::grantPrize() {
    if (hasPrize) UserData::sharedUserData()->addAttrValue(prize.type, prize.count);
}

void TakeoffLayer::delayTimeCall() {
    // The menu and the surface are forgotten before the children go, so a touch still under way
    // reaches neither. With the close button gone, closeCallBack can't grant the prize a second
    // time.
    closeMenu.drop();
    scratchSurface = nullptr;
    removeAllChildren();
    grantPrize();
    // Hidden but still attached, because the dialog's OK calls quickCallBack on this layer.
    setVisible(false);
    if (!hasPrize) {
        quickCallBack();
        return;
    }
    reward_game::openRewardDialog(getParent(), prize, this, callfunc_selector(TakeoffLayer::quickCallBack));
}

void TakeoffLayer::quickCallBack() {
    // Removal may drop the last reference, so the layer holds itself until the method is done.
    retain();
    reward_game::lockLevel(level.get());
    reward_game::announceGameLeft();
    closeMenu.drop();
    removeAllChildren();
    removeFromParentAndCleanup(true);
    release();
}

void TakeoffLayer::closeCallBack(eng::Ref*) {
    retain();
    // An untouched card just closes, with no prize, no lock and no event. After a rub the level
    // has been locked by touchMoved, so only the grant and the event remain.
    if (prizeOwed) {
        grantPrize();
        reward_game::announceGameLeft();
    }
    closeMenu.drop();
    removeAllChildren();
    removeFromParentAndCleanup(true);
    release();
}
