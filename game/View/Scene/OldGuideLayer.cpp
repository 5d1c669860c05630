/*
 * Holds a finished picture over the round until the player taps the apple, then hands the screen
 * back. addOverFirstRound decides whether the layer appears, and init builds it and starts the
 * timers that wake the apple. The layer claims a touch itself and passes it to the apple's menu,
 * whose click leads through menuItemImageOnClick and ufoTakeOnOver to the closing effect. The end
 * of that effect calls removeAllNode, which sends the two events the round waits for and takes the
 * layer away.
 */
#include "View/Scene/OldGuideLayer.h"

#include "View/Dialog/ConditionHintDialog.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "player/UserData.h"

namespace {
const char* const SHOWN = "isShowAppleGuide";
const char* const FIRST_LEVEL = "101";
constexpr int TUTORIAL_Z = 100;
}  // namespace

OldGuideLayer* OldGuideLayer::create() {
    return eng::createChecked<OldGuideLayer>();
}

// The flag is written as soon as the layer exists, before any tap, so a tutorial left halfway does
// not come back. If the layer cannot be created the flag stays 0 and false lets the round start
// normally.
bool OldGuideLayer::addOverFirstRound(eng::Node* round) {
    UserData* user = UserData::sharedUserData();
    if (Config::selectedGuankaId != FIRST_LEVEL || user->getAttrValue(SHOWN) != 0) return false;
    OldGuideLayer* tutorial = create();
    if (!tutorial) return false;
    user->setAttrValue(SHOWN, 1);
    round->addChild(tutorial, TUTORIAL_Z);
    return true;
}

OldGuideLayer::OldGuideLayer() { winSize = eng::Director::getInstance()->getWinSize(); }

OldGuideLayer::~OldGuideLayer() {
    // The children go first so that their sprites let go of the pictures before the cache entries
    // are dropped.
    removeAllChildren();
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (const char* file : {"FindCore/backGrounds/1.png", "sbResources/GuideLayer/apple.png",
                             "sbResources/GuideLayer/oldBackGround.png", "sbResources/GuideLayer/pause.png",
                             "sbResources/GuideLayer/otherEffects/star.png"}) {
        textures.removeTextureForKey(file);
    }
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/diyiguantexiao/diyiguantexiao.plist");
}

bool OldGuideLayer::init() {
    if (!eng::Layer::init()) return false;
    touchFree = true;
    runAction(eng::Sequence::create(eng::DelayTime::create(APPLE_ENABLED_AFTER),
                                    eng::CallFunc::create(this, callfunc_selector(OldGuideLayer::removeBg)), nullptr));
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    if (ConditionHintDialog* hint = ConditionHintDialog::create()) {
        hint->initialize({LangFactory::sharedLangFactory()->createTest("firstguaidapple")},
                         ConditionHintDialog::THREE_SECOND, false, false, false);
        addChild(hint, 100);
    }
    oldBackground = eng::Sprite::create("sbResources/GuideLayer/oldBackGround.png");
    if (oldBackground) {
        oldBackground->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
        addChild(oldBackground);
    }
    appleMenu = eng::Menu::create();
    if (eng::MenuItemImage* apple =
            eng::MenuItemImage::create("sbResources/GuideLayer/apple.png", "sbResources/GuideLayer/apple.png", this,
                                       menu_selector(OldGuideLayer::menuItemImageOnClick))) {
        apple->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        apple->setPosition(APPLE_POSITION);
        appleMenu->addChild(apple);
        // The delay is built from the constant the hint is also given, plus one second, so the two
        // move together if that constant changes.
        apple->runAction(eng::Sequence::create(
            eng::DelayTime::create(ConditionHintDialog::THREE_SECOND + 1.0f),
            eng::CallFuncN::create(this, callfuncN_selector(OldGuideLayer::addHuioYanJingJing)), nullptr));
    }
    appleMenu->setPosition(0, 0);
    // The apple hears only the touch this layer hands it, never a finger of its own.
    appleMenu->setTouchEnabled(false);
    addChild(appleMenu);
    // Disabled until removeBg runs after APPLE_ENABLED_AFTER; a tap before that is swallowed by
    // the layer without effect.
    appleMenu->setEnabled(false);
    effectHolder = eng::Node::create();
    addChild(effectHolder);
    addChild(eng::Node::create());
    return true;
}

void OldGuideLayer::onExit() {
    setTouchEnabled(false);
    eng::Layer::onExit();
}

// Despite the name, this wakes the apple's menu; the old background stays until ufoTakeOnOver
// removes it.
void OldGuideLayer::removeBg() {
    if (appleMenu) appleMenu->setEnabled(true);
}

// Swings the apple between -30 and 0 degrees, 0.4 s for one full swing. The shine is the apple's
// child, so it rocks with it and disappears with it when ufoTakeOnOver hides the apple.
void OldGuideLayer::addHuioYanJingJing(eng::Node* apple) {
    AudioHelper::playEffect(SoundEffects::SKILL_EYE, false);
    apple->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(0.2f, -30), eng::RotateTo::create(0.2f, 0), nullptr)));
    if (eng::Node* shine = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/GuideScene/MainScene.sbi")) {
        const eng::Size size = apple->getContentSize();
        shine->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        shine->setPosition(size.width * 0.5f, size.height * 0.5f - 20);
        apple->addChild(shine);
    }
}

// The tutorial takes every touch and hands the one it follows to the apple.
bool OldGuideLayer::touchBegan(eng::Touch* touch) {
    // One touch is followed at a time: a second finger is refused until the first is lifted or
    // cancelled.
    if (!touchFree) return false;
    touchFree = false;
    // Remembers whether the menu took the touch. If it did not, later moves and the end are kept
    // from the menu, while the layer still claims the touch.
    menuTracking = appleMenu && appleMenu->touchBegan(touch);
    return true;
}

void OldGuideLayer::touchMoved(eng::Touch* touch) {
    if (menuTracking) appleMenu->touchMoved(touch);
}

void OldGuideLayer::touchEnded(eng::Touch* touch) {
    touchFree = true;
    if (menuTracking) appleMenu->touchEnded(touch);
    menuTracking = false;
}

// Takes the same path as a lifted finger, so touchFree and menuTracking are reset here too.
void OldGuideLayer::touchCancelled(eng::Touch* touch) { touchEnded(touch); }

void OldGuideLayer::menuItemImageOnClick(eng::Ref* sender) {
    auto* apple = dynamic_cast<eng::MenuItem*>(sender);
    if (!apple || !apple->isEnabled()) return;
    tappedApple = apple;
    // Disabling the item at the first tap keeps a second tap from starting the closing sequence
    // twice.
    apple->setEnabled(false);
    sendBiData(BiTexts::guanka1Pingguo());
    AudioHelper::playEffect(SoundEffects::FIND_RIGHT, false);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create(this, callfunc_selector(OldGuideLayer::ufoTakeOnOver)),
                                    nullptr));
}

void OldGuideLayer::ufoTakeOnOver() {
    if (tappedApple) tappedApple->setVisible(false);
    AudioHelper::playEffect(SoundEffects::APPLE_START, false);
    if (oldBackground) {
        oldBackground->removeFromParentAndCleanup(true);
        // The sprite may be freed by the removal, so the pointer must not outlive it.
        oldBackground = nullptr;
    }
    float topWidth = 0;
    // This sprite is created just to measure the picture and is not added to the scene. The effect
    // then starts at the left edge of a centred bar of that width: a 960 wide window and an 800
    // wide bar give 480 - 400 = 80. Without the picture the width is 0 and the effect starts at
    // the centre.
    if (eng::Sprite* top = eng::Sprite::create("FindCore/topBackGround.png")) topWidth = top->getContentSize().width;
    if (eng::Node* effect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
            "Scenebook/GuideScene/diyiguantexiao.sbi", this, callfunc_selector(OldGuideLayer::removeAllNode))) {
        effect->setPosition(winSize.width * 0.5f - topWidth * 0.5f, 0);
        effectHolder->addChild(effect);
    }
}

void OldGuideLayer::removeAllNode() {
    // Keep this layer alive through the round's rebuild, which it set off.
    retain();
    // The order matters to the round: it hears that the guide is done, which has it built, before
    // it is told to resume.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_FIRST_LEVEL_GUIDE_DONE);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME);
    stopAllActions();
    removeAllChildren();
    // These pointed into the children just removed, so they are cleared while the layer is still
    // alive.
    appleMenu = nullptr;
    effectHolder = nullptr;
    tappedApple = nullptr;
    removeFromParentAndCleanup(true);
    // Balances the retain above with a delayed release, so the object stays valid until this
    // method and its caller have returned.
    autorelease();
}
