/*
 * Runs the first-visit guide page from its first display to its own removal. A press on the corner
 * button, a touch near the left edge and the one-second timer all end in menuItemOnClick, which
 * lets the page turn once. That swaps the page for the turning effect, whose completion callback
 * announces the end of the guide. The layer then waits a moment, starts the music if needed and
 * removes itself.
 */
#include "View/Map/MapGuideScene.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"

namespace {
constexpr float MUSIC_DELAY = 1.5f;
const char* const FIRST_TIME = "is_first_time";
}  // namespace

MapGuideScene* MapGuideScene::create() {
    return eng::createChecked<MapGuideScene>();
}

// Loaded here and unloaded in the destructor, so the sound is ready for as long as the page can be
// turned.
MapGuideScene::MapGuideScene() { AudioHelper::preloadEffect(SoundEffects::MAP_FIRST_OPEN); }

MapGuideScene::~MapGuideScene() {
    // The children go first so that their textures are no longer in use when the next line sweeps
    // the cache.
    removeAllChildrenWithCleanup(true);
    eng::TextureCache::getInstance().removeUnusedTextures();
    AudioHelper::unloadEffect(SoundEffects::MAP_FIRST_OPEN);
}

bool MapGuideScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    pageTurned = false;
    addChild(SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/pageTurning.sbi"));
    // An invisible button over the page's corner: pressing it turns the page.
    ExtMenuItemImage* corner =
        ExtMenuItemImage::create("sbResources/Common/tou4ming2.png", "sbResources/Common/tou4ming2.png", this,
                                 menu_selector(MapGuideScene::menuItemOnClick), false);
    if (corner) {
        corner->setContentSize(eng::Size(400, 400));
        corner->setPosition(0, win.height);
        eng::Menu* menu = eng::Menu::create(corner);
        // With the menu at the origin, the button's position counts from the layer's corner.
        menu->setPosition(0, 0);
        addChild(menu);
    }
    schedule(schedule_selector(MapGuideScene::updatetime), 1.0f);
    return true;
}

void MapGuideScene::onEnter() {
    eng::Layer::onEnter();
    // Registered on entering and removed on leaving, so touches reach the layer only while it is
    // on stage.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void MapGuideScene::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Layer::onExit();
}

// Claims each touch, wherever it lands, so that the move and end calls follow.
bool MapGuideScene::touchBegan(eng::Touch*) { return true; }

void MapGuideScene::touchMoved(eng::Touch* touch) {
    const eng::Vec2 d = touch->getLocation() - touch->getPreviousLocation();
    // The step is measured between two touch events, not from the start of the swipe, and only
    // growing x or y counts. From x 395 to 406 is a step of 11 and turns the page; the same step
    // to the left does not. The start of the step decides the edge test, so it may end beyond 400.
    if (touch->getPreviousLocation().x <= PAGE_EDGE_X && (d.x > SWIPE_STEP || d.y > SWIPE_STEP)) menuItemOnClick(nullptr);
}

void MapGuideScene::touchEnded(eng::Touch* touch) {
    // After a swipe has already turned the page, this call is stopped by pageTurned.
    if (touch->getLocation().x <= PAGE_EDGE_X) menuItemOnClick(nullptr);
}

void MapGuideScene::touchCancelled(eng::Touch*) {}

void MapGuideScene::updatetime(float) {
    ++ticks;
    // The hand appears after one second as a hint; in an 800 by 480 window it stands at 120, 350.
    if (ticks == 1) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        eng::Node* hand = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/hands.sbi");
        hand->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        hand->setPosition(win.width * 0.15f, win.height * 350 / 480);
        addChild(hand);
    }
    if (ticks == TURN_AFTER_TICKS) menuItemOnClick(nullptr);
}

void MapGuideScene::menuItemOnClick(eng::Ref*) {
    unschedule(schedule_selector(MapGuideScene::updatetime));
    // A second call would restart the turning effect and with it the completion callback.
    if (pageTurned) return;
    AudioHelper::playEffect(SoundEffects::MAP_FIRST_OPEN, false);
    pageTurned = true;
    // Written as the page starts to turn, so the guide never comes back.
    UserData::sharedUserData()->setAttr_V(FIRST_TIME, "true");
    // Clears the page, the button and the hand, leaving the turning effect as the only child.
    removeAllChildrenWithCleanup(true);
    addChild(SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/MapGuide/pageTurning2.sbi", this, callfunc_selector(MapGuideScene::turnPagePlayeCompletedCallback)));
}

void MapGuideScene::turnPagePlayeCompletedCallback() {
    sendBiData(BiTexts::fanye());
    // The wait runs on the layer itself, not on a child, so clearing the children below does not
    // cut it short. The layer stays in place and keeps claiming touches until the wait ends.
    runAction(eng::Sequence::create(eng::DelayTime::create(MUSIC_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(MapGuideScene::playEDefaultMusic)),
                                    nullptr));
    removeAllChildrenWithCleanup(true);
    // The text "false" asks the stations to grow back.
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_HIDE_MAP_BIG_MISSION,
                                                            eng::StringObject::create("false"));
    ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_PAGE_TURNED);
}

void MapGuideScene::playEDefaultMusic() {
    if (!AudioHelper::isPlayingBgMusic() && AudioHelper::getPlayMusicEnabled()) AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    // Runs whether or not music was started, and comes last because the layer may be destroyed by
    // it.
    removeFromParentAndCleanup(true);
}
