#pragma once
// One station of the world map: the picture of a level (or, in a big-map
// theme, of the whole theme) in the look its progress calls for, and the
// feedback played on it: the ring of the current station, the stars won,
// the gate that opens, the hidden door and the gift lock.

#include <string>

#include "View/Dialog/AwardStation.h"
#include "engine/core/Node.h"

class MapPoint;
class Theme;
class GuanKa;
namespace eng {
class Sprite;
}

class MapBackGuankaMissions : public eng::Node, public AwardStation {
public:
    static constexpr float ICON_SCALE = 2.0f / 3.0f;
    static constexpr float PRESSED_SCALE = 0.8f * 2.0f / 3.0f;

    static MapBackGuankaMissions* create(MapPoint* point, Theme* theme);
    MapBackGuankaMissions(MapPoint* point, Theme* theme);
    ~MapBackGuankaMissions() override;
    bool init() override;

    // (Re)builds the picture for the station's state now.
    void initIcons(bool open);

    const std::string& getId() const;
    bool getIsHideMisstion() const;
    bool getIsRewardMisstion() const;
    bool getIsRewardMisstion() override { return static_cast<const MapBackGuankaMissions*>(this)->getIsRewardMisstion(); }
    bool getIsTrafficMisstion() const;
    bool getIsThemeMission() const;
    bool getIsPlayOverEffect() override { return playOverEffect; }
    bool isActive() const { return active; }
    // The node a touch is tested against: the shut door of a locked hidden
    // station, otherwise the icon (null when the station shows nothing).
    eng::Node* getImageSprite() const;
    eng::Node* getImageSprite() override { return static_cast<const MapBackGuankaMissions*>(this)->getImageSprite(); }
    eng::Node* getStationNode() override { return this; }
    eng::Sprite* getIcon() const { return icon; }
    eng::Sprite* getConstruction() const { return construction; }
    eng::Sprite* getClosedDoor() const { return closedDoor; }
    eng::Sprite* getOpenDoor() const { return openDoor; }
    eng::Sprite* getLockIcon() const { return lockIcon; }
    eng::Sprite* getStarSprite() const { return starSprite; }
    eng::Node* getStarEffect() const { return starEffect; }
    eng::Node* getRingEffect() const { return ringEffect; }
    bool isRingShown() const { return ringShown; }
    Theme* getTheme() const { return theme; }
    MapPoint* getPoint() const { return point; }
    // The number shown on the icon, empty for none.
    const std::string& getNumberText() const { return numberText; }

    void showAtPointEffect();
    void hideAtPointEffect();
    void showResult();
    void showOpenEffect();
    void updatatraffic();
    void showHideMissionOpen();
    void showHideMissionClose();
    void showRewardMissionLock();
    void addLockIcon();
    void showRewardMissionOpen();
    void specialMissionOpen() override;
    // "HIDE_MAP_BIG_MISSION": "true" shrinks the station away, "false" grows it back.
    void hideMapBigMission(eng::Ref* flag);
    // Hides the station and scales it to n at once.
    void setMissionSize(int n);
    // Press feedback: scales the icon (not the station).
    void setScale(float scale) override;

    // The font and size of the number on a level's station.
    static const char* const NUMBER_FONT;
    static float numberFontSize(const std::string& levelId);

    // Every traffic level of the station's theme is passed.
    bool allTrafficPassed() const;

private:
    GuanKa* level() const;
    bool isCurrent() const;
    bool isHeadOrTail() const;
    // What shows and hides the whole station: the icon of an unlocked
    // hidden station, null for a locked one (its door stays), else the station.
    eng::Node* sizeTarget();
    void buildHidden();
    void gateOpened();
    void doorOpened();
    void doorClosed();
    void lockPlayed();

    MapPoint* point;  // retained
    eng::Sprite* construction = nullptr;
    bool active = false;
    bool playOverEffect = true;
    Theme* theme;  // the catalogue keeps it
    eng::Sprite* lockIcon = nullptr;
    eng::Sprite* icon = nullptr;
    eng::Sprite* starSprite = nullptr;
    eng::Node* ringEffect = nullptr;
    bool ringShown = false;
    eng::Node* gateEffect = nullptr;
    eng::Node* starEffect = nullptr;
    eng::Node* doorOpenEffect = nullptr;
    eng::Node* doorCloseEffect = nullptr;
    eng::Sprite* closedDoor = nullptr;
    eng::Sprite* openDoor = nullptr;
    eng::Sprite* glow = nullptr;
    eng::Node* lockEffect = nullptr;
    std::string numberText;
};
