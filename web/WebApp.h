#pragma once
// The game as the page runs it: the game's lifecycle plus the web host, set
// up at launch, and the once-only notice when this browser keeps no progress.

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "web/WebHost.h"

class WebHostTicker;

class WebApp : public AppDelegate {
public:
    // `storageRefused`: the browser gave the page no persistent storage.
    // `levelId`: start straight into that level's round (empty: the logo).
    WebApp(bool storageRefused, std::string levelId)
        : storageRefused_(storageRefused), levelId_(std::move(levelId)) {}
    ~WebApp() override;

    bool applicationDidFinishLaunching() override;
    void everyFrame(float frameSeconds);

private:
    bool storageRefused_;
    std::string levelId_;
    std::unique_ptr<WebHost> host_;
    WebHostTicker* ticker_ = nullptr;  // retained while scheduled
    std::string progressNotice_;       // shown once
};
