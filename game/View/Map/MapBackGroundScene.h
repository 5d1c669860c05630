#pragma once
// The world map scene. It owns the map layer, opens the overlays that cover
// the whole scene (little map, stories, lives, shop, unlock dialogs) and
// offers the operations the loading screen calls after a round.

#include <string>

#include "View/Map/MapBackGroundLayer.h"
#include "engine/core/Scene.h"
#include "services/events/ComEventDispacher.h"

class MapBackGroundScene : public eng::Scene, public MapLayerHost {
public:
    // The pending grow-back of the stations after the map appears.
    static constexpr int GROW_STATIONS_TAG = 9999;
    static constexpr int LITTLE_MAP_TAG = 10;
    static constexpr int LITTLE_MAP_Z = 5;
    static constexpr int OVERLAY_Z = 100;
    static constexpr int STORY_Z = 1000;

    // The little map is open over this map.
    static bool isLittleMapSee;

    static MapBackGroundScene* scene();
    static MapBackGroundScene* create();
    MapBackGroundScene();
    ~MapBackGroundScene() override;
    bool init() override;

    MapBackGroundLayer* getLayer() const { return layer; }

    void addLittleMap();
    void removeLittleMap();
    // After a round, with the little map open over a big-map theme.
    void littleMapShowStar();
    // After a round: the stars, the walk and the next entry dialog.
    void bigMapShowStar();
    // The same without the entry dialog at the end.
    void bigMapShowStarAndNotShowNextPanel();
    // After a won traffic level.
    void showTraffic(const std::string& id);
    // After a hidden level's round: its door closes.
    void showCloseHideMission(const std::string& id);
    void showShop(bool fromMap);
    void showLife(eng::Ref* flag);
    void showLifePanel();
    void AwardLevelUnlockCallBack(eng::Ref* station);
    void AwardLevelUnlockCallBackByQuick(eng::Ref* cell);
    void showStoryLayer();
    void lookStoryLayer();
    void showMapBigMission();
    void mapReturnBtnCallBack();

    // What the map layer asks of its scene.
    bool isLittleMapOpen() const override { return isLittleMapSee; }
    void cancelStationsGrowing() override { stopActionByTag(GROW_STATIONS_TAG); }
    void growStationsNow() override { showMapBigMission(); }

private:
    void toStartMenu();

    MapBackGroundLayer* layer = nullptr;  // a child
    EventSubscription subscription;  // last: removed before the other members go
};
