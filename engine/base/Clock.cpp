/*
 * Answers the time from one process-wide state: a pinned value, or the system clock plus an
 * offset. Advancing moves whichever of the two is in use, and releasing resets both.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {

namespace {
struct ClockState {
    bool pinned = false;
    double pinnedAt = 0;
    double offset = 0;
};
ClockState& state() {
    static ClockState s;
    return s;
}
double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::now() {
    const ClockState& s = state();
    return s.pinned ? s.pinnedAt : systemNow() + s.offset;
}

long long Clock::seconds() {
    // A pinned or advanced clock can hold any double; only whole seconds
    // that fit are handed out.
    const double t = std::floor(now());
    // Converting a double that long long cannot hold is undefined, so the value is clamped to
    // 9.0e18 either way, inside the limit of about 9.22e18. The negated comparison also catches
    // NaN, which gives 0.
    if (!(t > -9.0e18)) return t != t ? 0 : static_cast<long long>(-9.0e18);
    if (t > 9.0e18) return static_cast<long long>(9.0e18);
    return static_cast<long long>(t);
}

void Clock::pin(double epochSeconds) {
    state().pinned = true;
    state().pinnedAt = epochSeconds;
}

void Clock::advance(double seconds) {
    if (state().pinned) {
        state().pinnedAt += seconds;
    } else {
        state().offset += seconds;
    }
}

void Clock::release() { state() = ClockState{}; }

bool Clock::isPinned() { return state().pinned; }

}  // namespace eng
