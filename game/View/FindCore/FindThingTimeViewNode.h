#pragma once
// The round clock: counts the level's seconds down once a second, tells the
// round of every second (event 0) and of the end (event 5), and suggests the
// time item once when less than 10 seconds are left.

#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

namespace eng {
class LabelBMFont;
}

class FindThingTimeViewNode : public eng::Node {
public:
    enum State { RUNNING = 0, PAUSED = 1, STOPPED = 2 };

    static FindThingTimeViewNode* create(int seconds);
    explicit FindThingTimeViewNode(int seconds);
    ~FindThingTimeViewNode() override;
    bool init() override;

    void play();  // also on event 4
    void pause();
    void stop();
    void addTime(int seconds);
    int getLeftTime() const { return left; }
    int getState() const { return state; }
    // One second of the clock (scheduled every second while running).
    void updateTime(float dt);

private:
    void show();

    int state = PAUSED;
    int left;
    eng::LabelBMFont* label = nullptr;
    bool hintShown = false;
    EventSubscription subscription;  // last: removed before the other members go
};
