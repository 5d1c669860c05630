#pragma once
// The little map of a big-map theme, opened over the world map scene: the
// band with the theme's ordinary and gift levels, its own top bar, and the
// sequences that play on it (the stars of a won level, the marker's walk to
// the next station and the level dialog that opens when it arrives).

#include "engine/core/Layer.h"
#include "services/events/ComEventDispacher.h"

class GuanKa;
class LittleMapBackLayer;
class MapBackGroundTitleNode;
namespace eng {
class Node;
}

class LittleMapLayer : public eng::LayerColor {
public:
    // The bare modal layer that takes every touch while a sequence runs.
    static constexpr int BLOCKER_TAG = 999;
    static constexpr int BLOCKER_Z = 5000;
    static constexpr int TITLE_Z = 100;
    static constexpr int DIALOG_Z = 200;
    static constexpr float CAMERA_SECONDS = 5.0f;

    static LittleMapLayer* create();
    LittleMapLayer();
    ~LittleMapLayer() override;
    bool init() override;

    void showStar();
    void showReadyToFindPanelNormal();
    void moveToNext();
    void showRewardMissionLock();
    void moveTo(int x, int y, bool ride, int vehicle);
    void playerMoveOver();
    void enterThisMission();
    void showGuanka(GuanKa* level);
    void MapMoving(eng::Node* node);

    LittleMapBackLayer* getBackLayer() const { return backLayer; }
    MapBackGroundTitleNode* getTitleNode() const { return titleNode; }

private:
    // Where the band must stand to centre (x, y) on the screen, kept within its ends.
    eng::Vec2 cameraTarget(float x, float y) const;
    void runLater(float seconds, eng::SEL_CallFunc step);

    LittleMapBackLayer* backLayer = nullptr;      // a child
    MapBackGroundTitleNode* titleNode = nullptr;  // a child
    EventSubscription subscription;  // last: removed before the other members go
};
