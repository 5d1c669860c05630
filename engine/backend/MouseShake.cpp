/*
 * Turns the pointer positions seen by one frame into a limited accelerometer sample, by
 * differencing the position and then the smoothed velocity.
 */
#include "engine/backend/MouseShake.h"

#include <cmath>

namespace eng {

void MouseShake::press(Vec2 at) {
    held_ = true;
    at_ = last_ = at;
    vx_ = vy_ = 0;
}

void MouseShake::moveTo(Vec2 at) {
    if (held_) at_ = at;
}

void MouseShake::release() {
    held_ = false;
    vx_ = vy_ = 0;
}

Acceleration MouseShake::frame(double dt) {
    if (!held_ || dt <= 0) return rest();
    const double rawX = (at_.x - last_.x) / dt, rawY = (at_.y - last_.y) / dt;
    last_ = at_;
    const double newX = vx_ + SMOOTHING * (rawX - vx_), newY = vy_ + SMOOTHING * (rawY - vy_);
    double ax = (newX - vx_) / dt / POINTS_PER_G, ay = (newY - vy_) / dt / POINTS_PER_G;
    vx_ = newX;
    vy_ = newY;
    const double size = std::hypot(ax, ay);
    // Both axes shrink by one factor, which keeps the direction: (6, 8) g has size 10 and becomes
    // (2.4, 3.2).
    if (size > RANGE_G) {
        ax *= RANGE_G / size;
        ay *= RANGE_G / size;
    }
    return Acceleration{ax, ay, -1, 0};
}

}  // namespace eng
