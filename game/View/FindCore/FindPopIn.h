#pragma once
// The springy entrance every part of the round screen uses: from wherever
// its scale is, up to 1.15 and settling on 1.0.

namespace eng {
class ActionInterval;
}

// Waits `delay` seconds (none when 0), then 1.15 in 0.2 s, 0.9, 1.07, 0.99,
// 1.02 and 1.0 in 0.1 s each.
eng::ActionInterval* createPopInAction(float delay = 0);
