#pragma once
// The motions the round and battle screens share: the springy entrance every
// part of the screen uses (from wherever its scale is, up to 1.15 and
// settling on 1.0), the bars sliding in, and a call after a wait.

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {
class ActionInterval;
class FiniteTimeAction;
}

// Waits `delay` seconds (none when 0), then 1.15 in 0.2 s, 0.9, 1.07, 0.99,
// 1.02 and 1.0 in 0.1 s each.
eng::ActionInterval* createPopInAction(float delay = 0);

// A bar moving to `overshoot` in `first` seconds, then springing back to
// (0, 0) in `second`.
eng::ActionInterval* slideIn(const eng::Vec2& overshoot, float first, float second);

// Waits, then calls the member of the target.
eng::FiniteTimeAction* callLater(float seconds, eng::Ref* target, eng::SEL_CallFunc call);
