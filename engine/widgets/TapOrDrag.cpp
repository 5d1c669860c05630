/*
 * Follows one finger from begin to end and tells a tap from a drag by its distance from the start
 * point. Once dragging_ is set it holds until reset, so coming back to the start does not make a
 * tap again.
 */
#include "engine/widgets/TapOrDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Touch.h"

namespace eng {

float TapOrDrag::distance(Vec2 from, Vec2 to, Measure measure) {
    float dx = std::fabs(to.x - from.x);
    float dy = std::fabs(to.y - from.y);
    switch (measure) {
        case Measure::Horizontal: return dx;
        case Measure::EitherAxis: return std::max(dx, dy);
        case Measure::Distance: return std::sqrt(dx * dx + dy * dy);
    }
    return dx;
}

bool TapOrDrag::begin(const Touch* touch) {
    if (active_ || !touch) return false;
    active_ = true;
    dragging_ = false;
    finger_ = touch->getID();
    start_ = last_ = touch->getLocation();
    return true;
}

bool TapOrDrag::follows(const Touch* touch) const { return active_ && touch && touch->getID() == finger_; }

bool TapOrDrag::move(const Touch* touch) {
    if (!follows(touch)) return false;
    last_ = touch->getLocation();
    // With a slop of 10, a distance of exactly 10 is still a tap; wouldTap uses the same limit.
    if (!dragging_ && distance(start_, last_, measure_) > slop_) dragging_ = true;
    return dragging_;
}

bool TapOrDrag::end(const Touch* touch) {
    if (!follows(touch)) return false;
    last_ = touch->getLocation();
    // The finger may lift farther away than its last reported move, so the final place is measured
    // too.
    if (!dragging_ && distance(start_, last_, measure_) > slop_) dragging_ = true;
    bool tap = !dragging_;
    reset();
    return tap;
}

bool TapOrDrag::wouldTap(const Touch* touch) const {
    return follows(touch) && !dragging_ && distance(start_, touch->getLocation(), measure_) <= slop_;
}

// The start and last locations stay readable after the touch.
void TapOrDrag::reset() {
    active_ = false;
    dragging_ = false;
}

}  // namespace eng
