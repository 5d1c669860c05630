#pragma once
// Time of day for the player record (life regeneration). Tests and the app
// shell may replace the source; by default it is the engine's clock.

#include <functional>

class PlayerClock {
public:
    using Source = std::function<long long()>;

    // Seconds since 1970.
    static long long now();
    // An empty source restores the system clock.
    static void setSource(Source source);
};
