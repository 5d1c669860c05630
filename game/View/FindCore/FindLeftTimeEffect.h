#pragma once
// The low-time warning: under 10 seconds the screen's edge glows red each
// second and a heartbeat speeds up.

#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

class FindSceneTopView;

namespace eng {
class Sprite;
}

class FindLeftTimeEffect : public eng::Node {
public:
    static FindLeftTimeEffect* create(FindSceneTopView* topView);
    explicit FindLeftTimeEffect(FindSceneTopView* topView);
    ~FindLeftTimeEffect() override;
    bool init() override;

    void onSecond();  // event 0
    void heartBeat();
    float getBeatDelay() const { return beatDelay; }
    bool isShowing() const;

private:
    FindSceneTopView* topView;  // a sibling on the controller, outlives us there
    eng::Sprite* glow = nullptr;
    float beatDelay = 0;
    EventSubscription subscription;  // last: removed before the other members go
};
