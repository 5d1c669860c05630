/*
 * Runs the egg-smashing game: three eggs, each needing three hits, of which the first to break
 * gives the prize. An egg's tag is its state, and runSuiAction moves it on one step per touch. The
 * breaking hit draws the prize, locks the level, sets finished and starts two timers: after 1
 * second the other eggs burst to show what else the table offers, and after 2.5 seconds the layer
 * hides and the reward dialog opens. QuitCallBack then removes the layer. The constructor has to
 * load the sprite sheet before init, since initUIView builds the eggs from its frames.
 */
#include "View/MiniGame/KickEggLayer.h"

#include <map>

#include "View/Dialog/DialogPictures.h"
#include "View/MiniGame/RewardGameFrame.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Touch.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"

namespace {
constexpr int EGG_Z = 5;
constexpr int SHADOW_Z = 4;
constexpr int EFFECT_Z = 100;
constexpr float OTHER_EGGS_DELAY = 1;
const eng::Color3B CAPTION_COLOUR(238, 227, 213);

// Falls back to an empty sprite when the frame is missing, so callers can position it and add
// children without a null check.
eng::Sprite* framePicture(const std::string& frame) {
    if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame)) return sprite;
    return eng::Sprite::create();
}

// Frames of the sheet by name; missing ones are left out.
eng::Animation* frames(const std::vector<std::string>& names, float delay) {
    eng::Animation* animation = eng::Animation::create();
    for (const std::string& name : names) animation->addSpriteFrameWithName(name);
    animation->setDelayPerUnit(delay);
    return animation;
}

eng::Action* loopFrames(const std::vector<std::string>& names, float delay) {
    return eng::RepeatForever::create(eng::Animate::create(frames(names, delay)));
}
}  // namespace

KickEggLayer* KickEggLayer::create() {
    return eng::createChecked<KickEggLayer>();
}

KickEggLayer::KickEggLayer() {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(SHEET);
    reward_game::postHideMapBigMission(true);
}

// The sheet and the map notice are released on destruction, not on leaving the scene, so a
// reference kept elsewhere delays both.
KickEggLayer::~KickEggLayer() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(SHEET);
    reward_game::postHideMapBigMission(false);
}

bool KickEggLayer::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    // Must be read before initUIView, which places everything in fractions of it.
    winSize = eng::Director::getInstance()->getWinSize();
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    initUIView();
    return true;
}

void KickEggLayer::initialize(GuanKa* level_) { level.reset(level_); }

void KickEggLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

// The glow is a child of the egg, so the first hit clears it along with the egg's other children.
// Its 32 frames at 0.1 seconds make a loop of 3.2 seconds.
eng::Sprite* KickEggLayer::createSprite() {
    eng::Sprite* egg = framePicture("kick_egg.png");
    eng::Sprite* glow = framePicture("kick_light_1.png");
    const eng::Size e = egg->getContentSize();
    glow->setPosition(e.width / 2, e.height / 2);
    std::vector<std::string> names;
    for (int i = 1; i <= 32; ++i) names.push_back("kick_light_" + std::to_string(i) + ".png");
    glow->runAction(loopFrames(names, 0.1f));
    egg->addChild(glow);
    return egg;
}

void KickEggLayer::initUIView() {
    const float W = winSize.width, H = winSize.height;
    reward_game::addTitle(this, "zajindan");
    reward_game::addInstruction(this, "hitEgg", 0, reward_game::INSTRUCTION_TAG);
    closeMenu.setMenu(reward_game::addCloseMenu(this, this, menu_selector(KickEggLayer::closeCallBack)));

    // Addresses of the three members, so that one loop can build the eggs and still fill in
    // leftEgg, middleEgg and rightEgg.
    eng::Sprite** eggs[] = {&leftEgg, &middleEgg, &rightEgg};
    const float xs[] = {0.2f * W, 0.5f * W, 0.8f * W};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* egg = createSprite();
        egg->setPosition(xs[i], 0.45f * H);
        addChild(egg, EGG_Z, TAG_WHOLE);
        *eggs[i] = egg;
        eng::Sprite* shadow = framePicture("kick_shadow.png");
        // The shadow's centre lies 0.05 H above the egg's lower edge: with H = 640 and an egg 200
        // high, the egg is centred at 288 and ends at 188, and the shadow is centred at 220. Its
        // lower z keeps it behind the egg.
        shadow->setPosition(xs[i], 0.5f * H - egg->getContentSize().height / 2);
        addChild(shadow, SHADOW_Z);
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(HAND_HINT_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(KickEggLayer::addhandTips)), nullptr));
}

void KickEggLayer::addhandTips() {
    // The delayed call is not cancelled by a hit, so this flag keeps the hand from appearing once
    // an egg has been struck.
    if (!handHintAllowed || getChildByTag(reward_game::HAND_TAG)) return;
    eng::Node* hand = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/hands.sbi");
    hand->setPosition(middleEgg->getPositionX() + 30, middleEgg->getPositionY());
    addChild(hand, EFFECT_Z, reward_game::HAND_TAG);
}

bool KickEggLayer::touchBegan(eng::Touch* touch) {
    // Once an egg has broken nothing answers any more, the close button included.
    if (finished) return true;
    closeMenu.began(touch);
    const eng::Vec2 at = touch->getLocation();
    // Eggs answer to the press, not the release. The break limits a touch to one hit on one egg,
    // the leftmost if two boxes overlap.
    for (eng::Sprite* egg : {leftEgg, middleEgg, rightEgg}) {
        if (egg->getTag() != TAG_BROKEN && egg->boundingBox().containsPoint(at)) {
            runSuiAction(egg);
            break;
        }
    }
    return true;
}

void KickEggLayer::touchMoved(eng::Touch* touch) { closeMenu.moved(touch); }

void KickEggLayer::touchEnded(eng::Touch* touch) { closeMenu.ended(touch); }

void KickEggLayer::touchCancelled(eng::Touch* touch) { touchEnded(touch); }

// Takes an egg through whole, cracked once, cracked twice and broken. The first two hits only swap
// the picture and return; the third runs the rest of the method.
void KickEggLayer::runSuiAction(eng::Sprite* egg) {
    AudioHelper::playEffect(SoundEffects::MAP_SMASH, false);
    handHintAllowed = false;
    removeChildByTag(reward_game::HAND_TAG);

    const int state = egg->getTag();
    if (state == TAG_WHOLE || state == TAG_CRACKED_ONCE) {
        // Relies on the tags being consecutive numbers: whole, cracked once, cracked twice. Keep
        // them so if a state is added.
        egg->setTag(state + 1);
        egg->removeAllChildren();
        eng::Sprite* crack = framePicture(state == TAG_WHOLE ? "kick_egg_oneF.png" : "kick_egg_twoF.png");
        crack->setAnchorPoint(eng::Vec2(0.5f, 1));
        const eng::Size e = egg->getContentSize();
        crack->setPosition(e.width / 2, e.height);
        egg->addChild(crack);
        return;
    }
    if (state != TAG_CRACKED_TWICE) return;

    if (eng::Node* instruction = getChildByTag(reward_game::INSTRUCTION_TAG)) instruction->setVisible(false);
    egg->setTag(TAG_BROKEN);
    egg->removeAllChildren();
    // The egg is hidden but stays a child, so the member pointers to it remain valid and
    // touchBegan can still read its tag.
    egg->setVisible(false);
    eng::Node* smash = smashAt(egg->getPosition());
    vibratorStart("100");
    runAction(eng::Sequence::create(eng::DelayTime::create(OTHER_EGGS_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(KickEggLayer::rewordViewCome)),
                                    nullptr));
    AudioHelper::playEffect(SoundEffects::MAP_SMASH_SPRAY, false);

    // The draw is not told which egg broke, so the choice of egg has no influence on the prize.
    // The result is kept in prizes because both delayed callbacks read it later.
    prizes = reward_game::drawPrize(false);
    eng::Sprite* light = framePicture("jindanguangxian_1.png");
    light->setAnchorPoint(eng::Vec2(0.5f, 0));
    light->setPosition(0, 0);
    light->runAction(loopFrames({"jindanguangxian_2.png", "jindanguangxian_1.png"}, 0.1f));
    smash->addChild(light);
    if (!prizes.empty()) {
        eng::Sprite* picture = bouncingPrize(prizes.front());
        const eng::Size l = light->getContentSize();
        picture->setPosition(l.width / 2, l.height / 2 - 20);
        // The picture hangs on the light and rises with it, while the caption hangs on the smash
        // effect and stays in place.
        light->addChild(picture);
        eng::LabelTTF* caption =
            reward_game::prizeCaptionLabel(prizes.front(), 20, eng::Size(250, 50), CAPTION_COLOUR);
        caption->setAnchorPoint(eng::Vec2(0.5f, 1));
        caption->setPosition(0, -160);
        smash->addChild(caption);
    }
    // 2 seconds of rising and 0.5 of rest, so the dialog comes 1.5 seconds after the other eggs
    // burst.
    light->runAction(eng::Sequence::create(
        eng::MoveTo::create(2, eng::Vec2(0, 50)), eng::DelayTime::create(0.5f),
        eng::CallFunc::create(this, callfunc_selector(KickEggLayer::rewardViewAfterCome)), nullptr));

    finished = true;
    // A reward level is played once per unlock.
    reward_game::lockLevel(level.get());
}

// Plays the shell effect at the given place and a sparkle in the same column at mid-screen. Only
// the shell node is returned, for callers to hang the prize and caption on.
eng::Node* KickEggLayer::smashAt(const eng::Vec2& where) {
    SceneFileFactory* files = SceneFileFactory::sharedSceneFileFactory();
    eng::Node* smash = files->createEffect("Scenebook/eggsui.sbi");
    smash->setPosition(where);
    addChild(smash, EFFECT_Z);
    eng::Node* sparkle = files->createEffect("Scenebook/jinhuasijian.sbi");
    sparkle->setPosition(where.x, winSize.height / 2);
    addChild(sparkle, EFFECT_Z);
    return smash;
}

// The scale overshoots and settles at 1.0 over 0.7 seconds in all. The prize type is also the
// picture's file name, so a new type needs a matching picture.
eng::Sprite* KickEggLayer::bouncingPrize(const Gift& prize) {
    eng::Sprite* picture = dialogPicture("sbResources/ReceiveRewardsDialog/" + prize.type + ".png");
    picture->setScale(0);
    picture->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.15f), eng::ScaleTo::create(0.1f, 0.9f),
                                             eng::ScaleTo::create(0.1f, 1.07f), eng::ScaleTo::create(0.1f, 0.99f),
                                             eng::ScaleTo::create(0.1f, 1.02f), eng::ScaleTo::create(0.1f, 1.0f),
                                             nullptr));
    return picture;
}

void KickEggLayer::rewordViewCome() { otherEggPoSui(); }

void KickEggLayer::otherEggPoSui() {
    AudioHelper::playEffect(SoundEffects::MAP_SMASH_SPRAY, false);
    // What the other eggs would have held: one prize per item kind not won,
    // the largest count of each, in key order.
    std::map<std::string, int> shown;
    const std::string won = prizes.empty() ? std::string() : prizes.front().type;
    if (GuanKa* drawnFrom = reward_game::selectedLevel()) {
        for (const Gift& entry : drawnFrom->getRewardGuanKaConfig()) {
            if (entry.type == won) continue;
            // emplace leaves an existing entry alone, so a repeated kind only raises the count.
            // With star won and entries coin 5, coin 10, star 3 and gem 2, the map ends as coin 10
            // and gem 2.
            auto [it, added] = shown.emplace(entry.type, entry.count);
            if (!added && entry.count > it->second) it->second = entry.count;
        }
    }
    const std::vector<eng::Node*> children = getChildren();  // smashes are added while walking
    for (eng::Node* child : children) {
        const int state = child->getTag();
        // Eggs are told from the other children by their tags; cracked ones burst as well, and the
        // broken one is passed over.
        if (state != TAG_WHOLE && state != TAG_CRACKED_ONCE && state != TAG_CRACKED_TWICE) continue;
        child->setVisible(false);
        child->removeAllChildren();
        eng::Node* smash = smashAt(child->getPosition());
        // A table with fewer kinds than eggs leaves an egg with only its shell.
        if (shown.empty()) continue;
        const Gift would{shown.begin()->first, shown.begin()->second, 0};
        // Erased only after would has copied the entry, so that the next egg shows a different
        // kind.
        shown.erase(shown.begin());
        eng::Sprite* picture = bouncingPrize(would);
        picture->setAnchorPoint(eng::Vec2(0.5f, 0));
        picture->setPosition(0, -30);
        smash->addChild(picture);
        eng::LabelTTF* caption = reward_game::prizeCaptionLabel(would, 20, eng::Size(250, 50), CAPTION_COLOUR);
        caption->setAnchorPoint(eng::Vec2(0.5f, 1));
        caption->setPosition(0, -160);
        smash->addChild(caption);
    }
}

// Hides the layer but keeps it in the tree, as the dialog calls back into QuitCallBack. The dialog
// is given to the parent because it would be invisible under this layer.
void KickEggLayer::rewardViewAfterCome() {
    setVisible(false);
    if (prizes.empty()) {
        // Nothing was won (a level without a reward table): nothing to show.
        QuitCallBack();
        return;
    }
    reward_game::openRewardDialog(getParent(), prizes.front(), this, callfunc_selector(KickEggLayer::QuitCallBack));
}

void KickEggLayer::QuitCallBack() {
    retain();
    reward_game::lockLevel(level.get());
    reward_game::announceGameLeft();
    removeFromParentAndCleanup(true);
    release();
}

// Leaves without locking the level or announcing the end, so cracks made so far are simply lost.
// The menu is dropped before the children are removed, and retain keeps the layer alive until
// release().
void KickEggLayer::closeCallBack(eng::Ref*) {
    retain();
    setTouchEnabled(false);
    closeMenu.drop();
    removeAllChildren();
    removeFromParentAndCleanup(true);
    release();
}
