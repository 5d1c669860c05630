#pragma once
// What the game provides to the engine: the three moments of its life.

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    // The engine is ready: set up and run the first scene. False aborts.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app lost the foreground (window minimised or unfocused).
    virtual void applicationDidEnterBackground() = 0;
    // The app is back.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
