#pragma once
// The battle's clock under the top bar: 63 seconds, ticking from the moment
// the bar is built and never paused. The bar stays full while the opening
// runs (the first three seconds), then shrinks with the time left; a tick
// after it is empty the battle's time is up (event 46). It also times the
// player's finds for the combo grading, which in a battle gives no bonus.

#include "engine/core/Node.h"

namespace eng {
class LabelTTF;
class Sprite;
}

class NetBattleTimeView : public eng::Node {
public:
    static constexpr int START_SECONDS = 63;
    // The bar shows this many seconds at full length.
    static constexpr int BAR_SECONDS = 60;

    static NetBattleTimeView* create();
    bool init() override;

    int getLeftTime() const { return left; }
    // Grades the find that just counted into the player's combo count and
    // speed grade; the first find after the start or a wrong tap is not graded.
    void checkLianji();
    // A wrong tap: the next find starts a new run.
    void setFirstFind() { firstFind = true; }
    // The battle is over: no more ticks, no event 46.
    void stop();

    // One second of the clock.
    void tick(float dt);

    eng::Sprite* getBar() const { return bar; }
    // The seconds left, written at the bar's right end.
    eng::LabelTTF* getSecondsLabel() const { return secondsLabel; }
    bool isRunning() const { return running; }

private:
    int left = START_SECONDS;
    int sinceFind = 0;
    bool firstFind = true;
    bool running = false;
    eng::Sprite* barBackground = nullptr;
    eng::Sprite* bar = nullptr;
    eng::LabelTTF* secondsLabel = nullptr;

    void showSeconds();
};
