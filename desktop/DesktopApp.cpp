#include "desktop/DesktopApp.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

// Gives the host its turn once per frame (payment answers, the battle relay).
class HostTicker : public eng::Ref {
public:
    explicit HostTicker(DesktopHost& host) : host_(host) {}
    void tick(float dt) { host_.update(dt); }

private:
    DesktopHost& host_;
};

DesktopApp::DesktopApp(PayPolicy payPolicy, bool headless) : payPolicy_(payPolicy), ui_(!headless, !headless) {}

DesktopApp::~DesktopApp() {
    if (ticker_) {
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
        ticker_->release();
    }
}

bool DesktopApp::applicationDidFinishLaunching() {
    DesktopHostOptions options;
    options.payPolicy = payPolicy_;
    const std::string dataFolder = eng::FileUtils::getInstance().getWritablePath();
    options.analyticsPath = dataFolder + "analytics.jsonl";
    options.battle = battleOptions_;
    if (options.battle.settingsPath.empty()) options.battle.settingsPath = dataFolder + "relay.conf";
    if (options.battle.reportsPath.empty()) options.battle.reportsPath = dataFolder + "battles.jsonl";
    host_ = std::make_unique<DesktopHost>(ui_, options, &ui_);
    host_->install();
    eng::log("host: ready, analytics in %s", options.analyticsPath.c_str());

    ticker_ = new HostTicker(*host_);
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(
        ticker_, schedule_selector(HostTicker::tick), 0, false);

    return AppDelegate::applicationDidFinishLaunching();
}
