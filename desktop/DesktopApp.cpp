#include "desktop/DesktopApp.h"

#include "desktop/HostTexts.h"
#include "engine/backend/SystemLocale.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "player/LanguageSetting.h"
#include "services/texts/LangFactory.h"

// Gives the host its turn once per frame (payment answers, the battle relay).
class HostTicker : public eng::Ref {
public:
    explicit HostTicker(DesktopApp& app) : app_(app) {}
    void tick(float dt) { app_.everyFrame(dt); }

private:
    DesktopApp& app_;
};

DesktopApp::DesktopApp(PayPolicy payPolicy, bool headless) : payPolicy_(payPolicy), ui_(!headless, !headless) {}

DesktopApp::~DesktopApp() {
    if (ticker_) {
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(ticker_);
        ticker_->release();
    }
    if (noticeScene_) noticeScene_->release();
}

bool DesktopApp::applicationDidFinishLaunching() {
    // First, so the host's boxes and the first screen speak the player's language.
    LanguageSetting::applyAtLaunch(forcedLanguage_, eng::preferredLocale());
    eng::log("texts: %s", LangFactory::sharedLangFactory()->language().c_str());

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


    ticker_ = new HostTicker(*this);
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(
        ticker_, schedule_selector(HostTicker::tick), 0, false);

    return AppDelegate::applicationDidFinishLaunching();
}

void DesktopApp::everyFrame(float frameSeconds) {
    host_->update(frameSeconds);
    if (!progressNoticeGiven_ && !eng::Settings::getInstance().keepsProgress()) {
        // From the start (a read-only folder) or from a write that failed
        // mid-run (a full disk, the store deleted): the store has said why
        // in the log; the player is told once too.
        progressNoticeGiven_ = true;
        progressNotice_ = hostText("host_unsaved");
    }
    if (progressNotice_.empty()) return;
    // The notice stays up until answered: a scene that replaces the one it
    // was on (the logo) gets it again.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene == noticeScene_) return;
    if (noticeScene_) noticeScene_->release();
    noticeScene_ = scene;
    noticeScene_->retain();  // so a later scene can never share its address
    ui_.confirm(progressNotice_, hostText("host_unsaved_go_on"), hostText("host_unsaved_quit"), SafeAnswer::Yes,
                [this, scene](bool goOn) {
        if (goOn) {
            progressNotice_.clear();
        } else if (eng::Director::getInstance()->getRunningScene() == scene) {
            ui_.quit();  // the player chose to end rather than play unsaved
        }
        // Otherwise the scene went away under the notice: it comes back on the next one.
    });
}
