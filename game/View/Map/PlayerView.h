#pragma once
// The player's figure on the map: it bobs on its station and turns into the
// theme's vehicle while it travels a traffic stop.

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}

class PlayerView : public eng::Node {
public:
    static constexpr int BOBBING_TAG = 100;

    static PlayerView* create();
    bool init() override;

    void stayOnMissionStatus();  // bob for ever
    void movingStatus();         // stop bobbing
    void changeTo(int vehicle);  // show "blocks/trafficTool<vehicle>.png" instead of the figure
    void changeBack();

    eng::Sprite* getMarker() const { return marker; }
    eng::Sprite* getVehicle() const { return vehicle; }

private:
    eng::Sprite* marker = nullptr;   // a child
    eng::Sprite* vehicle = nullptr;  // a child while travelling
};
