/*
 * Drives the world map screen from its creation to the way back to the start menu. init() adds the
 * map layer at size 0, and a delayed action then posts NOTIFY_HIDE_MAP_BIG_MISSION with "false",
 * on which the stations and the top bar grow in; the same notification with "true" shrinks them
 * before the scene leaves. Requests arrive in two ways: events without an argument through the
 * subscription, and notifications that carry an object through the notification centre. The static
 * isLittleMapSee decides whether the return button closes the little map or leaves the screen.
 */
#include "View/Map/MapBackGroundScene.h"

#include <cstdlib>

#include "View/Map/LittleMapLayer.h"
#include "View/Map/MapBackGroundController.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Navigation.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/TableView.h"
#include "player/UserData.h"

// Static, so it outlives a scene; init() has to clear it or a new map could start out believing
// that a little map is open.
bool MapBackGroundScene::isLittleMapSee = false;

namespace {
// Used both before the stations grow in and before leaving for the menu. It is slightly longer
// than the 0.2 second shrink of the stations and the bar, so the shrink has ended when the menu
// replaces the map.
constexpr float GROW_DELAY = 0.21f;
constexpr float LATER_SECONDS = 4.0f;

// These handlers take no argument. The ones that need the sender or a flag are registered in the
// constructor as observers instead.
const std::vector<EventBinding> LISTENERS = {
    {EVENT_OPEN_LITTLE_MAP, callfunc_selector(MapBackGroundScene::addLittleMap)},
    {EVENT_CLOSE_LITTLE_MAP, callfunc_selector(MapBackGroundScene::removeLittleMap)},
    {EVENT_BIG_MAP_SHOW_STAR, callfunc_selector(MapBackGroundScene::bigMapShowStar)},
    {EVENT_MAP_RETURN, callfunc_selector(MapBackGroundScene::mapReturnBtnCallBack)},
    {EVENT_SHOW_STORY, callfunc_selector(MapBackGroundScene::showStoryLayer)},
    {EVENT_LOOK_STORY_AGAIN, callfunc_selector(MapBackGroundScene::lookStoryLayer)},
};
}  // namespace

MapBackGroundScene* MapBackGroundScene::scene() { return create(); }

MapBackGroundScene* MapBackGroundScene::create() {
    return eng::createChecked<MapBackGroundScene>();
}

MapBackGroundScene::MapBackGroundScene() {
    // showStoryLayer() looks the selected level up, so an empty selection falls back to the level
    // the player stands at.
    if (Config::selectedGuankaId.empty()) Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
    subscription = EventSubscription(this, LISTENERS);
    auto& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(this, callfuncO_selector(MapBackGroundScene::showLife), NOTIFY_SHOW_LIFEUPING_DIALOG);
    centre.addObserver(this, callfuncO_selector(MapBackGroundScene::AwardLevelUnlockCallBack),
                       NOTIFY_AWARD_LEVEL_UNLOCK);
    centre.addObserver(this, callfuncO_selector(MapBackGroundScene::AwardLevelUnlockCallBackByQuick),
                       NOTIFY_AWARD_LEVEL_UNLOCK_BY_QUICK);
    setSomeSceneStartTimeAndSceneName(BiTexts::sceneBigMap());
}

// The children go before the sheets and textures are dropped, so that the sprites have let go of
// their pictures by then. The observers are registered one by one and have to be removed the same
// way.
MapBackGroundScene::~MapBackGroundScene() {
    auto& centre = eng::NotificationCenter::getInstance();
    centre.removeObserver(this, NOTIFY_SHOW_LIFEUPING_DIALOG);
    centre.removeObserver(this, NOTIFY_AWARD_LEVEL_UNLOCK);
    centre.removeObserver(this, NOTIFY_AWARD_LEVEL_UNLOCK_BY_QUICK);
    removeAllChildrenWithCleanup(true);
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"sbResources/haiou/haiou.plist", "sbResources/mapConceal/hideWoodDoor.plist",
                              "sbResources/mapConceal2/stonedoor.plist", "sbResources/mapConceal3/HideStoneDoor.plist"})
        frames.removeSpriteFramesFromFile(sheet);
    // The map's pictures are many and large; the next screen loads its own.
    eng::TextureCache::getInstance().removeAllTextures();
}

bool MapBackGroundScene::init() {
    if (!eng::Scene::init()) return false;
    isLittleMapSee = false;
    layer = MapBackGroundLayer::create();
    if (!layer) return false;
    layer->setMissionSize(0);  // everything grows in once the map is up
    addChild(layer);

    // Built here but run only by the branches below. The tag lets showTraffic() and
    // cancelStationsGrowing() stop it while it is still waiting.
    eng::Action* grow = eng::Sequence::create(
        eng::DelayTime::create(GROW_DELAY),
        eng::CallFunc::create(this, callfunc_selector(MapBackGroundScene::showMapBigMission)), nullptr);
    grow->setTag(GROW_STATIONS_TAG);
    if (!UserData::sharedUserData()->getAttr_V("is_first_time").empty()) {
        if (!AudioHelper::isPlayingBgMusic() && AudioHelper::getPlayMusicEnabled()) AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
        runAction(grow);
    } else if (!Navigation::MapGuideScene(this)) {
        // The guide would grow the stations when it is done; without it they grow now.
        runAction(grow);
    }
    return true;
}

// ---- the little map ------------------------------------------------------------------

void MapBackGroundScene::addLittleMap() {
    // When no little map was opened, nothing is frozen. Otherwise the big map stops taking touches
    // until removeLittleMap() turns them on again.
    if (!Navigation::LittleMapLayer(this)) return;
    layer->getScrollView()->setTouchEnabled(false);
    layer->getController()->setTouchEnabled(false);
    isLittleMapSee = true;
}

// Touch and flag are restored before the child is looked for, so the call also works when the
// little map is already gone.
void MapBackGroundScene::removeLittleMap() {
    layer->getScrollView()->setTouchEnabled(true);
    layer->getController()->setTouchEnabled(true);
    isLittleMapSee = false;
    if (getChildByTag(LITTLE_MAP_TAG)) removeChildByTag(LITTLE_MAP_TAG, true);
}

void MapBackGroundScene::littleMapShowStar() {
    // Only a little map that is really open takes the map's dialogs over.
    if (!getChildByTag(LITTLE_MAP_TAG)) {
        eng::log("map: no little map open to show the stars on");
        return;
    }
    isLittleMapSee = true;
    if (auto* little = dynamic_cast<LittleMapLayer*>(getChildByTag(LITTLE_MAP_TAG))) little->showStar();
}

// ---- after a round -------------------------------------------------------------------

void MapBackGroundScene::bigMapShowStar() { layer->showStar(); }

void MapBackGroundScene::bigMapShowStarAndNotShowNextPanel() {
    // Has to be set before showStar(), which starts the sequence that the setting applies to.
    layer->setShowNextPanel(false);
    layer->showStar();
}

// The pass is recorded first, so the position handed to the layer is the one that holds after it.
// The pending growth is stopped because the layer takes over; if the layer reports that it shows
// nothing, the stations grow at once instead.
void MapBackGroundScene::showTraffic(const std::string& id) {
    UserData::sharedUserData()->onPass(id);
    stopActionByTag(GROW_STATIONS_TAG);
    if (!layer->showTraffic(UserData::sharedUserData()->getAtId())) showMapBigMission();
}

void MapBackGroundScene::showCloseHideMission(const std::string& id) { layer->showCloseHideMission(id); }

// ---- overlays ------------------------------------------------------------------------

void MapBackGroundScene::showShop(bool fromMap) { Navigation::ShopDialog(this, fromMap); }

// The text "true" puts the panel off by LATER_SECONDS. Null, another type or another text opens it
// right away, since the cast then gives null or the comparison fails.
void MapBackGroundScene::showLife(eng::Ref* flag) {
    auto* text = dynamic_cast<eng::StringObject*>(flag);
    if (text && text->getString() == "true") {
        runAction(eng::Sequence::create(eng::DelayTime::create(LATER_SECONDS),
                                        eng::CallFunc::create(this, callfunc_selector(MapBackGroundScene::showLifePanel)),
                                        nullptr));
        return;
    }
    showLifePanel();
}

void MapBackGroundScene::showLifePanel() { Navigation::LifeUpingDialog(this); }

// The sender has to be the station itself; other objects are ignored. No list cell is involved
// here, hence the null last argument, where the quick variant below passes its cell.
void MapBackGroundScene::AwardLevelUnlockCallBack(eng::Ref* object) {
    auto* station = dynamic_cast<MapBackGuankaMissions*>(object);
    if (!station) return;
    Navigation::AwardLevelUnlock(this, station->getId(), station, nullptr);
}

void MapBackGroundScene::AwardLevelUnlockCallBackByQuick(eng::Ref* object) {
    auto* cell = dynamic_cast<eng::TableViewCell*>(object);
    if (!cell) return;
    // The list is read afresh, because the row index refers to the hidden levels as they are now.
    // With three ids, rows 0 to 2 are accepted and row 3 is dropped.
    const std::vector<std::string> ids = GuanKa::get_hide();
    if (cell->getIdx() >= ids.size()) return;  // a row the list no longer has
    const std::string& id = ids[cell->getIdx()];
    Navigation::AwardLevelUnlock(this, id, layer->getMissionById(id), cell);
}

void MapBackGroundScene::showStoryLayer() {
    GuanKa* selected = GuanKa::getone(Config::selectedGuankaId);
    // An unknown level gives theme 0, and atoi also gives 0 for text that does not begin with a
    // number.
    const int theme = selected ? std::atoi(selected->theme.c_str()) : 0;
    // The story leads on to the level's entry dialog when it closes; without
    // it the dialog comes at once.
    if (!Navigation::StoryLayer(this, theme, true))
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL,
                                                                eng::StringObject::create("false"));
}

// Replays the story of the selected theme, not of the selected level. The last argument is false
// here, and a story that fails to open has no follow-up.
void MapBackGroundScene::lookStoryLayer() {
    Navigation::StoryLayer(this, std::atoi(Config::selectedThemeId.c_str()), false);
}

void MapBackGroundScene::showMapBigMission() {
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_HIDE_MAP_BIG_MISSION,
                                                            eng::StringObject::create("false"));
}

// With the little map open, the button only closes that one. Otherwise "true" shrinks stations and
// bar, and the menu follows after 0.21 seconds, when the 0.2 second shrink is over.
void MapBackGroundScene::mapReturnBtnCallBack() {
    if (isLittleMapSee) {
        removeLittleMap();
        return;
    }
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_HIDE_MAP_BIG_MISSION,
                                                            eng::StringObject::create("true"));
    runAction(eng::Sequence::create(eng::DelayTime::create(GROW_DELAY),
                                    eng::CallFunc::create(this, callfunc_selector(MapBackGroundScene::toStartMenu)),
                                    nullptr));
}

void MapBackGroundScene::toStartMenu() { Navigation::toStartMenu(); }
