#pragma once
// The game as the desktop player runs it: the game's lifecycle plus the
// desktop host, set up at launch once the data folder is known.

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "desktop/DesktopHost.h"
#include "desktop/EngineHostUi.h"

class HostTicker;
namespace eng {
class Scene;
}

class DesktopApp : public AppDelegate {
public:
    DesktopApp(PayPolicy payPolicy, bool headless);
    ~DesktopApp() override;

    bool applicationDidFinishLaunching() override;

    // Before launch: the relay and the practice opponent (--relay, …). Paths
    // left empty are put into the data folder.
    void setBattleOptions(BattleDeskOptions options) { battleOptions_ = std::move(options); }

    // Before launch: the language of this run (--lang), "" for the player's
    // choice or else the system's.
    void setLanguage(std::string language) { forcedLanguage_ = std::move(language); }

    DesktopHost* host() const { return host_.get(); }

    // Once a frame: the host's turn, and the notice that progress is not kept
    // this run, on every new scene until the player answers it.
    void everyFrame(float frameSeconds);

private:
    PayPolicy payPolicy_;
    BattleDeskOptions battleOptions_;
    std::string forcedLanguage_;
    EngineHostUi ui_;
    std::unique_ptr<DesktopHost> host_;
    HostTicker* ticker_ = nullptr;  // retained while scheduled
    std::string progressNotice_;        // shown once, then cleared
    bool progressNoticeGiven_ = false;
    eng::Scene* noticeScene_ = nullptr;  // the scene showing the notice, retained
};
