#pragma once
// The world map's screen layer: the scroll view over the map, the top bar
// and the hidden-level list, and the flow of the map: opening a level's
// entry dialog, the sequence played on coming back from a round, and the
// walk to the next station.

#include <string>

#include "View/Map/MapBackGroundTitleNode.h"
#include "engine/core/Layer.h"
#include "engine/widgets/ScrollView.h"
#include "services/events/ComEventDispacher.h"

class GuanKa;
class MapBackGroundController;
class MapBackGuankaMissions;

// What the map layer asks of the scene that holds it.
class MapLayerHost {
public:
    // The little map is open over the map: the map's own dialogs wait.
    virtual bool isLittleMapOpen() const = 0;
    // The pending grow-back of the stations is dropped (a dialog comes first).
    virtual void cancelStationsGrowing() = 0;
    // The stations grow back now.
    virtual void growStationsNow() = 0;

protected:
    ~MapLayerHost() = default;
};

class MapBackGroundLayer : public eng::Layer,
                           public eng::ScrollViewDelegate,
                           public eng::DesktopInputDelegate,
                           public TitleNodeHost {
public:
    static constexpr float MAX_ZOOM = 1.5f;
    static constexpr int DIALOG_Z = 200;
    static constexpr int TITLE_Z = 50;

    // The zoom, kept from one visit of the map to the next.
    static float scaleValue;
    static void resetMapScale();

    static MapBackGroundLayer* create();
    MapBackGroundLayer();
    ~MapBackGroundLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    // Clamps the container and streams the panels (the argument is unused).
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;
    // The wheel zooms about the pointer; the arrow and page keys scroll.
    void wheelScrolled(const eng::Vec2& at, float steps) override;
    void navigationKeyPressed(eng::NavigationKey key) override;

    void MapMoving(eng::Node* node);
    void setMissionSize(int n);

    // Opens the entry dialog (or mini-game) of a level; false when nothing
    // could be opened.
    bool showGuanka(GuanKa* level);
    bool showTraffic(const std::string& id);
    void showAwardLevel(GuanKa* level);
    void showAwardLevelByID(eng::Ref* id);
    void showReadyToFindPanel();
    void showReadyToFindPanelNormal(eng::Ref* flag);
    void enterThisMission();

    // After a round: stars, fog, the walk, the next dialog.
    void showStar();
    void TrafficSuccess();
    void moveToNext();
    void moveTo(int x, int y, bool traffic, int vehicle);
    void playerMoveOver();
    void showRewardMissionLock();
    void showCloseHideMission(const std::string& id);
    MapBackGuankaMissions* getMissionById(const std::string& id) const;
    void showMiwuEffect();
    void showNewThemeOpenBox();
    void showHiddenMissionFirstOpenEffect(eng::Ref* flag);
    void showFindHiddenMissionBox();
    void showGuideScale();
    void guideScaleOver();
    void showStory();
    void addLittleMap();
    void createSpecialMissionScrollView() override;
    void deleteSpecialMissionScrollView();
    // Event 15: the introduction of the item a passed hidden level gave.
    void showDaoJuInfo();

    eng::ScrollView* getScrollView() const { return scrollView; }
    MapBackGroundController* getController() const { return controller; }
    MapBackGroundTitleNode* getTitleNode() const { return titleNode; }
    eng::Node* getSpecialMissionList() const override { return specialMissionList; }
    eng::Node* getHolderNode() const { return holderNode; }
    bool isShowNextPanel() const { return showNextPanel; }
    void setShowNextPanel(bool on) { showNextPanel = on; }

private:
    // The scene that holds this layer, when it is the map scene.
    MapLayerHost* host() const;
    bool littleMapOpen() const;

    void runLater(eng::Node* on, float seconds, eng::SEL_CallFunc step);
    // Scrolls the map by (dx, dy) points on screen, as a drag would.
    void scrollBy(float dx, float dy);

    eng::ScrollView* scrollView = nullptr;
    eng::Node* holderNode = nullptr;
    MapBackGroundController* controller = nullptr;
    MapBackGroundTitleNode* titleNode = nullptr;
    eng::Node* specialMissionList = nullptr;
    bool showNextPanel = true;
    EventSubscription subscription;  // last: removed before the other members go
};
