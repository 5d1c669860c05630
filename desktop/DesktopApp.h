#pragma once
// The game as the desktop player runs it: the game's lifecycle plus the
// desktop host, set up at launch once the data folder is known.

#include <memory>

#include "app/AppDelegate.h"
#include "desktop/DesktopHost.h"
#include "desktop/EngineHostUi.h"

class HostTicker;

class DesktopApp : public AppDelegate {
public:
    DesktopApp(PayPolicy payPolicy, bool headless);
    ~DesktopApp() override;

    bool applicationDidFinishLaunching() override;

    DesktopHost* host() const { return host_.get(); }

private:
    PayPolicy payPolicy_;
    EngineHostUi ui_;
    std::unique_ptr<DesktopHost> host_;
    HostTicker* ticker_ = nullptr;  // retained while scheduled
};
