#pragma once
// The band of the little map: a dark strip the player drags sideways, with
// one station per ordinary or gift level of a big-map theme, the path
// between them and the player's marker. A tap on a passed or current station
// asks the little map (event 12) to open that level; a locked gift station
// asks the map scene for its unlock dialog.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"
#include "engine/widgets/TapOrDrag.h"

class MapBackGuankaMissions;
class MapPoint;
class PlayerView;
namespace eng {
class Touch;
}

class LittleMapBackLayer : public eng::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = 100;
    static constexpr int MARKER_Z = 100;
    // A touch that wanders further sideways than this is a drag, not a tap.
    static constexpr float TAP_SLOP = 10.0f;
    static constexpr float PRESSED_SCALE = 0.8f;
    static constexpr float WALK_SECONDS = 5.0f;

    static LittleMapBackLayer* create();
    ~LittleMapBackLayer() override;
    bool init() override;
    void initData();
    void initUIView();
    void registerWithTouchDispatcher() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void playerMoveTo(int x, int y, bool ride, int vehicle);
    void playerMoveOver();

    MapPoint* getMapPointById(const std::string& id) const;
    bool isLastMisson() const;
    void showStar(const std::string& id);
    void showOpen(const std::string& id);
    void showRewardMissionLock(const std::string& id);
    void updateMissionCircle();
    static bool hitTestObject(const eng::Touch* touch, const eng::Node* sprite);

    PlayerView* getPlayerReference() const { return marker; }
    MapBackGuankaMissions* getStation(const std::string& id) const;
    const std::vector<eng::RefPtr<MapBackGuankaMissions>>& getStations() const { return stations; }
    float getContentWidth() const { return contentWidth; }
    const std::string& getThemeId() const { return themeId; }
    // Keeps a band x within the band's ends (the drag's rule, against the design width).
    float clampedX(float x) const;

private:
    std::string themeId;
    std::vector<eng::RefPtr<MapPoint>> mapPoints;
    std::vector<eng::RefPtr<MapBackGuankaMissions>> stations;
    float contentWidth = 0;
    PlayerView* marker = nullptr;  // a child
    bool trafficMove = false;
    MapBackGuankaMissions* touchedStation = nullptr;
    bool moved = false;
    float touchStartX = 0;
    eng::TapOrDrag tapOrDrag{TAP_SLOP, eng::TapOrDrag::Measure::Horizontal};
};
