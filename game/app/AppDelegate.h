#pragma once
// The game's answers to the engine's three lifecycle calls.

#include <optional>

#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    // Deals every board from `seed` instead of the launch time, so a run can
    // be played again exactly (bug reports, scripted play-throughs).
    void pinLaunchSeed(long seed) { pinnedSeed_ = seed; }

    // Sets up the director, the random seed and the start-menu music, then
    // runs the first scene. Each step is logged in order.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; pauses music and effects when music is on and playing.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, resumes the music and refreshes every lives display.
    void applicationWillEnterForeground() override;

private:
    std::optional<long> pinnedSeed_;
};
