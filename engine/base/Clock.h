#pragma once
// Time of day as the game sees it. Real time by default; tests and headless
// runs can pin it and move it forward so that timed rules (lives coming back,
// once-a-day gifts) can be checked without waiting.

namespace eng {

class Clock {
public:
    // Seconds since the Unix epoch (with fractions).
    static double now();
    // Whole seconds since the epoch, as time(0) would give.
    static long long seconds();

    // From now on, now() answers `epochSeconds` until moved or released.
    static void pin(double epochSeconds);
    // Moves a pinned clock forward (or a real clock by an offset).
    static void advance(double seconds);
    // Back to the system's clock, with no offset.
    static void release();
    static bool isPinned();
};

}  // namespace eng
