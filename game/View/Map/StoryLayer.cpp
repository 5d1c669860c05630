/*
 * Runs the page through three states: appearing, closable and closing. initStory puts up the
 * picture, a hidden OK button and the hourglass, whose callback menuShowAfterSeveralSecond sets
 * closable. A touch, the button or a key then leads to closeCallBack, which fades the picture and
 * ends in removeSelf. Only there does continueAfter matter: it decides whether the level's entry
 * dialog is asked for.
 */
#include "View/Map/StoryLayer.h"

#include <string>

#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/TiledFade.h"

namespace {
constexpr float REMOVE_DELAY = 0.1f;
}  // namespace

StoryLayer* StoryLayer::create() {
    return eng::createChecked<StoryLayer>();
}

StoryLayer::~StoryLayer() { removeAllChildrenWithCleanup(true); }

bool StoryLayer::init() { return eng::Layer::init(); }

void StoryLayer::onEnter() {
    eng::Layer::onEnter();
    // Paired with the removal in onExit, so the dispatcher holds no pointer to a page that has
    // left the scene.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void StoryLayer::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Layer::onExit();
}

void StoryLayer::initStory(int theme, bool continueAfterClose) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    continueAfter = continueAfterClose;
    // The click sounds only when the page is opened just to be looked at.
    if (!continueAfter) AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);

    ExtMenuItemImage* ok = ExtMenuItemImage::create("sbResources/Common/okBtn.png", "sbResources/Common/okBtn_an.png",
                                                    this, menu_selector(StoryLayer::closeCallBack), false);
    // Without the button pictures okMenu stays null; the page can still be closed by a touch
    // anywhere.
    if (ok) {
        ok->setAnchorPoint(eng::Vec2(1, 0));
        ok->setPosition(win.width - 10, 10);
        okMenu = eng::Menu::create(ok);
        okMenu->setAnchorPoint(eng::Vec2(0, 0));
        okMenu->setPosition(0, 0);
        // The page hands its touches to the button itself.
        okMenu->setTouchEnabled(false);
        okMenu->setVisible(false);
        addChild(okMenu, 2);
    }

    eng::Sprite* page = eng::Sprite::create("Story/story" + std::to_string(theme) + ".png");
    if (!page) page = eng::Sprite::create();
    page->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    page->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(page, 1, PICTURE_TAG);
    // The closing effect run backwards, so the tiles appear over one second.
    page->runAction(eng::FadeOutBLTiles::create(FADE_SECONDS, TILES, TILES)->reverse());

    eng::Node* hourglass = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/shalou.sbi", this, callfunc_selector(StoryLayer::menuShowAfterSeveralSecond));
    hourglass->setAnchorPoint(eng::Vec2(1, 0));
    hourglass->setPosition(win.width - 50, 50);
    addChild(hourglass, 2, HOURGLASS_TAG);
}

void StoryLayer::menuShowAfterSeveralSecond() {
    // Taking the hourglass away and setting closable belong together: its disappearance shows the
    // player that the page now reacts.
    if (getChildByTag(HOURGLASS_TAG)) removeChildByTag(HOURGLASS_TAG, true);
    if (okMenu) okMenu->setVisible(true);
    closable = true;
}

bool StoryLayer::touchBegan(eng::Touch* touch) {
    if (closable) {
        closeCallBack(nullptr);
        // Cleared so that further touches during the fade do not call closeCallBack and repeat its
        // click.
        closable = false;
    }
    menuTracking = okMenu && okMenu->touchBegan(touch);
    // Claims the touch in every state, even while the page cannot be closed yet.
    return true;
}

void StoryLayer::touchMoved(eng::Touch* touch) {
    if (menuTracking) okMenu->touchMoved(touch);
}

void StoryLayer::touchEnded(eng::Touch* touch) {
    // Touches that did not begin on the button are not passed on, which also covers a null okMenu.
    if (!menuTracking) return;
    menuTracking = false;
    okMenu->touchEnded(touch);
}

void StoryLayer::touchCancelled(eng::Touch* touch) {
    if (!menuTracking) return;
    menuTracking = false;
    okMenu->touchEnded(touch);
}

void StoryLayer::closeCallBack(eng::Ref*) {
    // The button and a touch anywhere both land here; the page closes once.
    if (okMenu) okMenu->setVisible(false);
    eng::Node* page = getChildByTag(PICTURE_TAG);
    // closing guards the sequence: a second one would call removeSelf twice.
    if (page && !closing) {
        closing = true;
        page->stopAllActions();
        // The page fades for 1 second, is hidden, and after another 0.1 seconds the layer goes,
        // 1.1 seconds in all.
        page->runAction(eng::Sequence::create(
            eng::FadeOutBLTiles::create(FADE_SECONDS, TILES, TILES),
            eng::CallFuncN::create([this](eng::Node* node) { hiddenSprite(node); }),
            eng::DelayTime::create(REMOVE_DELAY), eng::CallFunc::create(this, callfunc_selector(StoryLayer::removeSelf)),
            nullptr));
    }
    AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
}

void StoryLayer::hiddenSprite(eng::Node* node) {
    if (node) node->setVisible(false);
}

void StoryLayer::removeSelf() {
    if (continueAfter)
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL,
                                                                eng::StringObject::create("false"));
    removeAllChildrenWithCleanup(true);
    // Has to be the last step, since leaving the parent may destroy this layer; continueAfter is
    // read before it for that reason.
    removeFromParentAndCleanup(true);
}
