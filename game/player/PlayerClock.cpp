#include "player/PlayerClock.h"

#include <utility>

#include "engine/base/Clock.h"

namespace {
PlayerClock::Source& source() {
    static PlayerClock::Source s;
    return s;
}
}  // namespace

long long PlayerClock::now() {
    if (source()) return source()();
    // The engine's clock, so that a pinned clock in a headless run moves the
    // lives on as well.
    return eng::Clock::seconds();
}

void PlayerClock::setSource(Source s) { source() = std::move(s); }
