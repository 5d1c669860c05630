#include "engine/core/Action.h"

#include <algorithm>

namespace eng {

namespace {
// How close elapsed time must come to the duration to count as the end:
// sums of 1/60 s steps in double precision miss exact values by a few ulps.
constexpr double kDoneEpsilon = 1e-7;
}  // namespace

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const { return elapsed_ + kDoneEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t;
    if (duration_ <= 0 || isDone()) {
        t = 1;  // a zero-length action finishes on its first tick
    } else {
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(t);
}

void ActionInstant::step(float) { update(1); }

}  // namespace eng
