#pragma once
// The scrolled container of the world map. It defines the map's world
// coordinates (the twenty themes side by side), keeps only the theme panels
// that are on screen, slides the grass, mountains and clouds at their own
// speeds and carries the player's figure.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"

class Theme;
class GuanKa;
class ThemeMapView;
class ThemeMapBg;
class MapMiwu;
class GrassView;
class MapMountain;
class MapCloud;
class PlayerView;
class MapBackGuankaMissions;
namespace eng {
class Sprite;
}

// The themes "1" ... "20", index = id - 1; filled by the controller.
extern Theme* g_pThemeArr[20];

class MapBackGroundController : public eng::Layer {
public:
    static constexpr int THEME_COUNT = 20;

    static MapBackGroundController* create();
    MapBackGroundController();
    ~MapBackGroundController() override;
    bool init() override;
    const eng::Size& getContentSize() const override { return worldSize; }

    // Builds the scenery, the panels on screen and the figure; the layer
    // calls it once it has placed the container.
    void initlize();
    // Streams panels in and out at both ends and moves the parallax scenery.
    void scrollViewDidScroll();

    void playerMoveTo(int x, int y, bool traffic, int vehicle);
    void playerMoveOver();
    PlayerView* getPlayerReference() const { return player; }

    void showOpen(const std::string& id);
    void showStar(const std::string& id);
    void showRewardMissionLock(const std::string& id);
    void showHideMissionClose(const std::string& id);
    void updateMissionCircle();
    void updataMissionBG();
    void setMissionSize(int n);
    MapBackGuankaMissions* getMissionByGuanKa(GuanKa* level) const;
    void showMiwuEffect();

    const std::vector<ThemeMapView*>& getThemeViews() const { return themeViews; }
    const std::vector<ThemeMapBg*>& getThemeBgs() const { return themeBgs; }
    float getScrollOffset() const { return scrollOffset; }
    bool isTrafficMove() const { return trafficMove; }
    MapMiwu* getFog() const { return fog; }
    GrassView* getGrass() const { return grass; }
    MapMountain* getMountain() const { return mountain; }
    MapCloud* getCloud() const { return cloud; }
    eng::Sprite* getEndSign() const { return endSign; }

private:
    // A panel and its background for the theme, added to the controller.
    ThemeMapView* addTheme(Theme* theme, bool atFront);
    void dropFirst();
    void dropLast();
    // Starts decoding the pictures of the panels next to those on screen (the
    // loader's preloads), so a panel scrolling in finds them ready instead of
    // stopping a frame.
    void prefetchNeighbours();
    // Once a frame while station numbers wait: renders one of them.
    void streamAhead(float dt);

    std::vector<ThemeMapView*> themeViews;  // children, left to right
    std::vector<ThemeMapBg*> themeBgs;      // children, same order
    float scrollOffset = 0;
    eng::Size worldSize;
    bool trafficMove = false;
    MapMiwu* fog = nullptr;
    GrassView* grass = nullptr;
    MapMountain* mountain = nullptr;
    MapCloud* cloud = nullptr;
    eng::Sprite* endSign = nullptr;
    PlayerView* player = nullptr;
    bool prefetched[THEME_COUNT] = {};
    std::vector<std::pair<std::string, float>> labelsToWarm;  // number text, font size
};
