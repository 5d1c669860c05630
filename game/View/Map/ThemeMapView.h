#pragma once
// The picture panel of one theme on the world map: its pictures and
// decorations, its stations, and the touches on them (a tap on a station,
// on the theme's sign board, on the balloon). A panel exists only while it
// is on screen.

#include <string>
#include <vector>

#include "data/GuanKa.h"
#include "engine/core/Layer.h"
#include "engine/widgets/TapOrDrag.h"

class Theme;
class MapBackGuankaMissions;

class ThemeMapView : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = 500;
    // A touch that moved more than this many points sideways is a drag.
    static constexpr float TAP_SLOP = 10;
    static constexpr int CURRENT_THEME_Z = 40;

    static ThemeMapView* create(Theme* theme);
    explicit ThemeMapView(Theme* theme);
    ~ThemeMapView() override;
    bool init() override;

    void initBg();
    // The picture files a theme's panel and background strip are made of
    // (not the decorations), for loading them before the panel is built.
    static std::vector<std::string> pictureFiles(const Theme* theme);
    void initDianZhui();
    void addLiHuaNode();
    void showQiqiuBomb();

    int getId() const;  // theme id - 1 (0 ... 19)
    const std::string& getThemeId() const;
    int getWidth() const;
    int getHeight() const;
    Theme* getTheme() const { return theme; }
    const std::vector<MapBackGuankaMissions*>& getStations() const { return stations; }
    eng::Node* getBalloon() const { return balloon; }
    bool isListOpen() const { return listOpen; }
    // The sign board's rectangle in panel points (zero outside themes 1 ... 20).
    eng::Rect getBoardRect() const { return eng::Rect(boardOrigin.x, boardOrigin.y, boardWidth, boardHeight); }

    // Forwards to the stations with that id (or all).
    void showOpen(const std::string& id);
    void showStar(const std::string& id);
    void showRewardMissionLock(const std::string& id);
    void showCloseHideMission(const std::string& id);
    void updateMissionCircle();
    void updataMissionBG();
    void setMissionSize(int n);
    MapBackGuankaMissions* getMissionByGuanKaId(const std::string& id) const;

    // "SET_SCROLL_VIEW_DISPLAY": the hidden-level list opened or closed.
    void setScrollViewDiaplay(eng::Ref* object);

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

private:
    void stationTapped(MapBackGuankaMissions* station);
    void boardTapped(const eng::Vec2& inPanel);
    eng::Node* addEffect(const std::string& name, float x, float y, int z = 0);

    float boardWidth = 0;
    float boardHeight = 0;
    eng::Vec2 boardOrigin;
    bool listOpen = false;
    Theme* theme;  // the catalogue keeps it
    GuanKa::MapPointArray mapPoints;
    std::vector<MapBackGuankaMissions*> stations;  // retained
    bool moved = false;
    MapBackGuankaMissions* touchedStation = nullptr;
    eng::Node* balloon = nullptr;
    eng::Rect bounds;
    eng::TapOrDrag tapOrDrag{TAP_SLOP, eng::TapOrDrag::Measure::Horizontal};
};

// Whether the touch lies inside the node's content rectangle; false for no node.
bool hitTestObject(const eng::Touch* touch, const eng::Node* node);
// True once, on the first station tap after some hidden level has been passed.
bool isShowDaojuInfo();
