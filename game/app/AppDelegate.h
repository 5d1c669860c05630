#pragma once
// The game's answers to the engine's three lifecycle calls. Holds no state.

#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    // Sets up the director, the random seed and the start-menu music, then
    // runs the first scene. Each step is logged in order.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; pauses music and effects when music is on and playing.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, resumes the music and refreshes every lives display.
    void applicationWillEnterForeground() override;
};
