#include "player/PlayerClock.h"

#include <ctime>
#include <utility>

namespace {
PlayerClock::Source& source() {
    static PlayerClock::Source s;
    return s;
}
}  // namespace

long long PlayerClock::now() {
    if (source()) return source()();
    return static_cast<long long>(std::time(nullptr));
}

void PlayerClock::setSource(Source s) { source() = std::move(s); }
