/*
 * Answers a find with sounds, rising numbers and effects on three parents: numbers hang on the
 * picture, found effects on the board, and flying things and screen effects on the screen.
 * Positions therefore pass through world space before use. attach supplies the parts and comes
 * first. Found effects and coins end in call-backs that carry no node, so each kind waits in a
 * queue whose front is removed; clocks and cracks are handed to their call-backs directly.
 */
#include "View/FindCore/RoundFeedback.h"

#include <algorithm>

#include "View/Dialog/LiePing.h"
#include "View/Dialog/SunflowerSceneEffect.h"
#include "View/Dialog/WindowsErrorDialog.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/GoldParticleEffect.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindSceneTopView.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindToolBarView.h"
#include "View/FindCore/RoundEffectFile.h"
#include "app/AudioHelper.h"
#include "services/host/HostBridge.h"
#include "app/texts/CreatNumSprite.h"
#include "engine/base/Array.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "round/FindNode.h"
#include "app/SoundEffects.h"
#include "round/SpecialItems.h"

namespace {
// Effects over the pictures and the flying clock and coins stay above the
// dialogs of the round.
constexpr int FLYING_Z = 200;
// Cracks, the false error window and the sunflower lie on the screen at this z, below the flying
// clock and coins.
constexpr int SCREEN_EFFECT_Z = 3;

// Reward numbers keep this far from the window's right edge, and clear of
// the tool bar's height.
constexpr float EDGE_MARGIN = 6;
// Measured in the tool bar's own space; keepReadable converts it to world space before comparing.
constexpr float TOOL_BAR_HEIGHT = 80;
// Where a speed or combo word starts, below the found picture's centre.
constexpr float COMBO_LABEL_Y = -52;

// Builds a number that climbs 50 units while fading for half a second, then removes itself. The
// opacity cascade lets the fade on the container reach the digits inside it. With a delay the
// number stays hidden first, so a delay of 0.3 gives a life of 0.8 seconds. The caller places it
// and adds it to a parent.
eng::Node* risingNumber(int amount, int font, float delay) {
    eng::Node* number = eng::Node::create();
    number->setCascadeOpacityEnabled(true);
    CreatNumSprite(amount, "ziti/zhao_", number, font);
    eng::FiniteTimeAction* rise =
        eng::Spawn::create(eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, eng::Vec2(0, 50)), nullptr);
    if (delay > 0) {
        number->setVisible(false);
        number->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(), rise,
                                                eng::RemoveSelf::create(), nullptr));
    } else {
        number->runAction(eng::Sequence::create(rise, eng::RemoveSelf::create(), nullptr));
    }
    return number;
}
}  // namespace

RoundFeedback* RoundFeedback::create() {
    return eng::createChecked<RoundFeedback>();
}

RoundFeedback::RoundFeedback() {
    rightEffects = eng::Array::create();
    // Paired with the release in the destructor, so the queue lives as long as this object.
    rightEffects->retain();
}

RoundFeedback::~RoundFeedback() { rightEffects->release(); }

// Must come before showSuccessEffect, playSpecialPicture and flyClock, which use these pointers
// directly. The tool bar is also needed when a coin lands, so it has to outlast the flight.
// click_right_effect alone can do without a tool bar: keepReadable then skips the vertical limit.
void RoundFeedback::attach(eng::Node* screen_, FindThingsWorld* board_, FindCoreEffect* effects_,
                           FindSceneTopView* topView_, FindToolBarView* toolBar_) {
    screen = screen_;
    board = board_;
    effects = effects_;
    topView = topView_;
    toolBar = toolBar_;
}

// A picture's position is in its parent's space, so the parent does the conversion to world space;
// the picture must still have one.
eng::Vec2 RoundFeedback::pictureInBoard(FindThingsNode* picture) const {
    return board->convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition()));
}

eng::Vec2 RoundFeedback::pictureOnScreen(FindThingsNode* picture) const {
    return screen->convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition()));
}

// ---- a find ---------------------------------------------------------------------------------------

void RoundFeedback::click_right_effect(FindThingsNode* picture, int gold, int seconds) {
    if (!picture) return;
    // Stops a running animation and restores full size, since the numbers are children of the
    // picture and would be scaled along with it.
    picture->stopAllActions();
    picture->setScale(1.0f);
    // With the sprite at y 20 the numbers start at 50; a picture without a sprite uses 30.
    float top = picture->getSprite() ? picture->getSprite()->getPositionY() + 30 : 30;
    eng::Vec2 above(picture->getContentSize().width / 2, top);
    // The gold shows a moment after the seconds.
    if (gold > 0) {
        // Both numbers start from the same spot. When the gold appears after 0.3 seconds, the
        // seconds have already climbed 30 of their 50 units, which keeps the two apart.
        eng::Node* number = risingNumber(gold, NUM_SPRITE_GOLD, 0.3f);
        number->setPosition(above);
        picture->addChild(number, 200);
        // Called after addChild, because keepReadable converts through the number's parent. The
        // rise is relative, so it starts from the corrected place.
        keepReadable(number);
    }
    if (seconds > 0) {
        eng::Node* number = risingNumber(seconds, NUM_SPRITE_SECONDS, 0);
        number->setPosition(above);
        picture->addChild(number, 200);
        keepReadable(number);
    }
}

// A reward number runs rightwards from its place over the picture: over a
// picture at the right edge it would be cut off, and over the bottom row it
// would sit on the tool bar's gold counter. Moved in just far enough.
void RoundFeedback::keepReadable(eng::Node* number) const {
    float right = 0, halfHeight = 0;
    for (eng::Node* part : number->getChildren()) {
        // The reach of the number to the right of its own origin, taking each part's position as
        // its centre.
        right = std::max(right, part->getPositionX() + part->getContentSize().width / 2);
        halfHeight = std::max(halfHeight, part->getContentSize().height / 2);
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Vec2 origin = number->getParent()->convertToWorldSpace(number->getPosition());
    eng::Vec2 moved = origin;
    // In a window 800 wide, a number reaching 60 to the right may start at 734 at most: from 780
    // it is moved there, from 700 it stays.
    moved.x = std::min(moved.x, win.width - EDGE_MARGIN - right);
    if (toolBar) {
        const float barTop = toolBar->convertToWorldSpace(eng::Vec2(0, TOOL_BAR_HEIGHT)).y;
        // With the bar's top at 80 and digits 30 high, the centre is kept at 95 or higher.
        moved.y = std::max(moved.y, barTop + halfHeight);
    }
    if (moved.x != origin.x || moved.y != origin.y)
        number->setPosition(number->getParent()->convertToNodeSpace(moved));
}

// A combo of 2 or more wins over the speed grade: combo 3 with grade 2 shows the 3. Below that,
// grade 1 gives the godlike label and grade 2 the fastest one. A combo of 1 with grade 0 still
// uses the combo effect, but with an empty label and the ordinary sound.
void RoundFeedback::showSuccessEffect(FindThingsNode* picture, int c, int g) {
    eng::Node* effect = nullptr;
    if (c < 1 && g < 1) {
        AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
        effect = createRoundEffect("Scenebook/findSomething.sbi", this,
                                   callfunc_selector(RoundFeedback::rightEffectOnComplete));
    } else {
        effect = createRoundEffect("Scenebook/lianji.sbi", this, callfunc_selector(RoundFeedback::rightEffectOnComplete));
        eng::Node* label = eng::Node::create();
        label->setCascadeOpacityEnabled(true);
        if (c >= 2) {
            CreatNumSprite(c, "ziti/ss_", label, NUM_SPRITE_COMBO);
            AudioHelper::playEffect(SoundEffects::FIND_GODLIKE, false);
        } else if (g == 1) {
            CreatNumSprite(0, "ziti/ss_", label, NUM_SPRITE_COMBO);
            AudioHelper::playEffect(SoundEffects::FIND_GODLIKE, false);
        } else if (g == 2) {
            CreatNumSprite(0, "ziti/zhao_", label, NUM_SPRITE_FASTEST);
            AudioHelper::playEffect(SoundEffects::FIND_VERY_FAST, false);
        } else {
            AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
        }
        if (effect) {
            label->setScale(0);
            // Centred under the picture: the seconds and the gold rise above
            // it at the same moment, and each must be readable.
            float width = 0;
            for (eng::Node* part : label->getChildren())
                width = std::max(width, part->getPositionX() + part->getContentSize().width / 2);
            // The parts run rightwards from 0, so half the reach is taken off: parts ending at 90
            // put the label at x -45.
            label->setPosition(-width / 2, COMBO_LABEL_Y);
            effect->addChild(label, 10);
            // The label climbs 30 units, from -52 to -22, so it stays below the picture's centre
            // until it is removed.
            label->runAction(eng::Sequence::create(
                createPopInAction(0),
                eng::Spawn::create(eng::MoveBy::create(0.3f, eng::Vec2(0, 30)), eng::FadeIn::create(0.3f), nullptr),
                eng::RemoveSelf::create(), nullptr));
        }
    }
    // The sound has already been started, so a missing effect file costs only the picture and
    // leaves nothing in the queue.
    if (!effect) return;
    effect->setPosition(pictureInBoard(picture));
    board->addChild(effect, FLYING_Z);
    rightEffects->addObject(effect);
}

// The call-back does not say which effect ended, so the one added first is taken.
void RoundFeedback::rightEffectOnComplete() {
    if (rightEffects->empty()) return;
    auto* oldest = static_cast<eng::Node*>(rightEffects->firstObject());
    oldest->removeFromParent();
    rightEffects->removeObjectAtIndex(0);
}

// ---- special pictures ---------------------------------------------------------------------------

void RoundFeedback::playSpecialPicture(const std::string& thing, FindThingsNode* picture, float offset) {
    if (!picture) return;
    eng::Vec2 inBoard = pictureInBoard(picture);
    if (thing == SpecialItems::CLOCK) {
        AudioHelper::playEffect(SoundEffects::ITEM_CLOCK, false);
        flyClock(pictureOnScreen(picture), 0);
    } else if (thing == SpecialItems::GOLD) {
        AudioHelper::playEffect(SoundEffects::ITEM_GOLD, false);
        flyGold(picture);
    } else if (thing == SpecialItems::FIRE) {
        effects->addFire(offset);
    } else if (thing == SpecialItems::ATOM) {
        effects->addU235(offset);
        vibratorStart("500");
    } else if (thing == SpecialItems::GLUE) {
        effects->addGlue(inBoard);
    } else if (thing == SpecialItems::CLOUDS) {
        effects->addCloud(offset);
    } else if (thing == SpecialItems::SCREEN_CRACK) {
        AudioHelper::playEffect(SoundEffects::ITEM_SCREEN_CRACK, false);
        LiePing* crack = LiePing::create();
        crack->initialize(this, callfuncN_selector(RoundFeedback::crackOver));
        screen->addChild(crack, SCREEN_EFFECT_Z);
        // Kept so that hasScreenCrack can report it; the entry goes when crackOver receives this
        // same node.
        crackEffects.push_back(crack);
    } else if (thing == SpecialItems::FAKE_ERROR) {
        AudioHelper::playEffect(SoundEffects::ITEM_FAKE_ERROR, false);
        screen->addChild(WindowsErrorDialog::create(), SCREEN_EFFECT_Z);
    } else if (thing == SpecialItems::SUNFLOWER) {
        screen->addChild(SunflowerSceneEffect::create(), SCREEN_EFFECT_Z);
    } else if (thing == SpecialItems::MAGIC) {
        AudioHelper::playEffect(SoundEffects::ITEM_MAGIC, false);
        effects->addDiaosEffect(inBoard, picture->get_FindNode() ? picture->get_FindNode()->rotation : 0);
    } else if (thing == SpecialItems::CUCUMBER) {
        effects->addHuanggua(inBoard);
        vibratorStart("500");
    } else if (thing == SpecialItems::JIECAO) {
        effects->addJiecao(inBoard);
    }
}

void RoundFeedback::crackOver(eng::Node* crack) {
    crackEffects.erase(std::remove(crackEffects.begin(), crackEffects.end(), crack), crackEffects.end());
}

// ---- flying clock and coins ---------------------------------------------------------------------

void RoundFeedback::flyClock(const eng::Vec2& from, float seconds) {
    eng::Sprite* clock = eng::Sprite::create("FindCore/clock.png");
    if (!clock) return;
    eng::Vec2 to = screen->convertToNodeSpace(topView->getTimerItemPoint()) + eng::Vec2(7, -2);
    // 600 units give 0.3 seconds, a pace of 2000 units a second. The cast drops the fraction of
    // the distance.
    if (seconds <= 0) seconds = static_cast<float>(static_cast<int>(from.distance(to))) / 200 / 10;
    eng::BezierConfig curve;
    curve.endPosition = to;
    // Both control points lie on the straight line to the goal, so the path does not bend; at one
    // third of the way they make the clock start slowly and arrive fast.
    curve.controlPoint_1 = from + (to - from) * (1.0f / 3);
    curve.controlPoint_2 = curve.controlPoint_1;
    clock->setPosition(from);
    screen->addChild(clock, FLYING_Z);
    clock->runAction(eng::Sequence::create(
        eng::BezierTo::create(seconds, curve),
        eng::CallFuncN::create(this, callfuncN_selector(RoundFeedback::playerTimerStarEffect)), nullptr));
}

void RoundFeedback::playerTimerStarEffect(eng::Node* clock) {
    if (!clock) return;
    if (eng::Node* machine = createPassingRoundEffect("Scenebook/Effect/TimeFly/timeMachine.sbi")) {
        // Both nodes are children of the screen, so the position carries over unchanged; it is
        // read before the clock is removed.
        machine->setPosition(clock->getPosition());
        screen->addChild(machine, FLYING_Z);
    }
    clock->removeFromParent();
}

void RoundFeedback::flyGold(FindThingsNode* picture) {
    eng::Sprite* coin = eng::Sprite::create("sbResources/Common/gold.png");
    // An empty sprite stands in when the picture cannot be loaded, so the flight still ends in
    // goldEffectOver and the gold counter still flashes.
    if (!coin) coin = eng::Sprite::create();
    eng::Vec2 from = pictureOnScreen(picture);
    eng::Vec2 to = screen->convertToNodeSpace(toolBar->getGoldSpritePoint());
    // 700 units give half a second, a pace of 1400 units a second.
    float seconds = static_cast<float>(static_cast<int>(from.distance(to))) / 200 / 7;
    eng::BezierConfig curve;
    curve.endPosition = to;
    // At two thirds of the way the control points make the coin start fast and slow down towards
    // the counter, the reverse of the clock.
    curve.controlPoint_1 = from + (to - from) * (2.0f / 3);
    curve.controlPoint_2 = curve.controlPoint_1;
    coin->setPosition(from);
    screen->addChild(coin, FLYING_Z);
    flyingGold.push_back(coin);
    coin->runAction(eng::Sequence::create(eng::BezierTo::create(seconds, curve),
                                          eng::CallFunc::create(this, callfunc_selector(RoundFeedback::goldEffectOver)),
                                          nullptr));
    // The trail flies the same curve in the same time, one z below the coin. On arrival it stops
    // emitting, and the extra second lets the particles already out die away before the node is
    // removed.
    if (GoldParticleEffect* trail = GoldParticleEffect::create()) {
        trail->setPosition(from);
        screen->addChild(trail, FLYING_Z - 1);
        trail->runAction(eng::Sequence::create(eng::BezierTo::create(seconds, curve),
                                               eng::CallFuncN::create([](eng::Node* n) {
                                                   static_cast<GoldParticleEffect*>(n)->stopSystem();
                                               }),
                                               eng::DelayTime::create(1.0f), eng::RemoveSelf::create(), nullptr));
    }
}

// The counter flashes for each landing, even when no coin is queued; then the coin launched first
// is removed.
void RoundFeedback::goldEffectOver() {
    toolBar->showGoldSpriteFlash();
    if (flyingGold.empty()) return;
    eng::Node* oldest = flyingGold.front();
    flyingGold.erase(flyingGold.begin());
    oldest->removeFromParent();
}
