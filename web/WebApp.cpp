/*
 * Sets up the web host, lets the game launch, and then drives the host from the engine's
 * scheduler. The ticker calls everyFrame(), which updates the host and shows a pending progress
 * notice. The host is installed before the base class launches, so its methods are in the table
 * when the game starts.
 */
#include "web/WebApp.h"

#include "View/FindCore/FindScene.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "web/PageUi.h"

// Gives the host its turn once per frame (the page's answers, payments, the race).
class WebHostTicker : public eng::Ref {
public:
    explicit WebHostTicker(WebApp& app) : app_(app) {}
    void tick(float dt) { app_.everyFrame(dt); }

private:
    WebApp& app_;
};

WebApp::~WebApp() {
    if (ticker_) {
        // The ticker holds a reference to this app, so it is unscheduled before the app's own hold
        // on it is released.
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
        ticker_->release();
    }
}

bool WebApp::applicationDidFinishLaunching() {
    host_ = std::make_unique<WebHost>(eng::FileUtils::getInstance().getWritablePath());
    host_->install();
    if (storageRefused_ || !eng::Settings::getInstance().keepsProgress()) {
        eng::log("host: this browser keeps no progress");
        progressNotice_ = "本次游戏的进度不会被保留";
    }
    ticker_ = new WebHostTicker(*this);
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(ticker_, schedule_selector(WebHostTicker::tick), 0,
                                                                 false);
    if (!AppDelegate::applicationDidFinishLaunching()) return false;
    // The base launch has already run here, so a level's round replaces the scene it set up. An
    // unknown level is not a launch failure.
    if (levelId_.empty()) return true;
    FindScene* round = FindScene::sceneForLevel(levelId_);
    if (!round) {
        eng::log("host: there is no level \"%s\"", levelId_.c_str());
        return true;  // the game goes on from its logo
    }
    eng::Director::getInstance()->replaceScene(round);
    return true;
}

void WebApp::everyFrame(float frameSeconds) {
    host_->update(frameSeconds);
    if (progressNotice_.empty()) return;
    // The page's box stands over every scene: once is enough.
    PageUi::getInstance().confirm(progressNotice_, "继续", "", nullptr);
    // The emptied text is also the flag that stops the notice from being asked again next frame.
    progressNotice_.clear();
}
