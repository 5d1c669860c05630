#pragma once
// What the unlock dialog needs of the map station it was opened from: the
// station's node and picture (where the bubble points), whether its lock
// effect has finished, whether it is a gift station, and its opening effect.

namespace eng {
class Node;
}

class AwardStation {
public:
    virtual ~AwardStation() = default;

    // The station itself (its content size is what the bubble points at).
    virtual eng::Node* getStationNode() = 0;
    // The station's picture; its position is in the station's coordinates.
    virtual eng::Node* getImageSprite() = 0;
    // False while the station's lock effect still plays.
    virtual bool getIsPlayOverEffect() = 0;
    // A gift station (opened with gold, played as a reward game).
    virtual bool getIsRewardMisstion() = 0;
    // The door or gift opening effect.
    virtual void specialMissionOpen() = 0;
};
