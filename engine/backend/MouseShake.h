#pragma once
// Shaking the mouse as a desktop stand-in for shaking a phone: while the
// button is held, the pointer's movement is turned into one accelerometer
// sample per frame, in g.
//
// The pointer is taken as the phone: its velocity (design points per second,
// lightly smoothed so the uneven timing of mouse events does not read as
// jolts) is differentiated once per frame, and MouseShake::POINTS_PER_G of
// acceleration make 1 g. The result is limited to MouseShake::RANGE_G, as a
// phone's sensor is, and gravity (-1 g on z) is added. A quick back-and-forth
// shake reverses the velocity within a frame or two and jumps by several g
// between samples; a slow, steady drag changes by a few tenths of a g.

#include "engine/core/Geometry.h"
#include "engine/core/Input.h"

namespace eng {

class MouseShake {
public:
    static constexpr double POINTS_PER_G = 10000;  // design points / s^2 in one g
    static constexpr double SMOOTHING = 0.3;       // share of a frame's new velocity taken
    static constexpr double RANGE_G = 4;           // largest acceleration reported (per sample)

    // The button goes down at `at` (design points); movement counts from here.
    void press(Vec2 at);
    void moveTo(Vec2 at);
    void release();
    bool isHeld() const { return held_; }

    // The sample for a frame that lasted `dt` seconds: the pointer's
    // acceleration while held, otherwise the phone at rest (0, 0, -1).
    Acceleration frame(double dt);

    static Acceleration rest() { return Acceleration{0, 0, -1, 0}; }

private:
    bool held_ = false;
    Vec2 at_;
    Vec2 last_;
    double vx_ = 0, vy_ = 0;  // smoothed velocity, points per second
};

}  // namespace eng
