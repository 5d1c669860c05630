/*
 * Connects the game's named host methods to the objects that carry them out. install() registers
 * handlers in the shared table; these pass calls to analytics, payments, the race or the page.
 * Replies come back through update(), which runs the page's queued answers and then moves payments
 * and the race on.
 */
#include "web/WebHost.h"

#include <cstdlib>

#include "app/AudioHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Director.h"
#include "services/host/HostBridge.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "services/host/HostOperations.h"
#include "web/PageUi.h"

namespace {

// The longest vibration the host asks for, whatever it is asked.
constexpr int MAX_VIBRATION_MS = 5000;

}  // namespace

// The folder and the file names are joined as they are, so dataFolder must end in a separator:
// "/data/" gives "/data/analytics.jsonl".
WebHost::WebHost(const std::string& dataFolder)
    : analytics_(dataFolder + "analytics.jsonl"),
      // The page is the sandbox: the player approves or declines every purchase.
      payments_(
          PayPolicy::Ask,
          [](const std::string& question, std::function<void(bool)> answer) {
              PageUi::getInstance().confirm(question, "购买", "取消", std::move(answer));
          },
          [](bool success) {
              // The outcome of a purchase reaches the game through one of these two entries.
              if (success) {
                  Java_com_tavor_org_KIVU_paySucess();
              } else {
                  Java_com_tavor_org_KIVU_payFailed();
              }
          }),
      battle_(dataFolder + "battles.jsonl") {}

WebHost::~WebHost() { uninstall(); }

void WebHost::install() {
    // The handlers capture this, so the host must stay at the same address and outlive its entries
    // in the table. That is why the class cannot be copied and its destructor uninstalls.
    HostMethodTable& table = HostMethodTable::getInstance();
    using Args = std::vector<std::string>;
    table.registerMethod(HOST_CLASS_PATH, "vibratorStart", HOST_SIG_STRING,
                         [this](const Args& a) { vibratorStart(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "showExitDialog", HOST_SIG_VOID, [this](const Args&) { showExitDialog(); });
    table.registerMethod(HOST_CLASS_PATH, "cleanApplicationData", HOST_SIG_VOID,
                         [this](const Args&) { cleanApplicationData(); });
    table.registerMethod(HOST_CLASS_PATH, "pay", HOST_SIG_THREE_STRINGS,
                         [this](const Args& a) { payments_.request(hostArg(a, 0), hostArg(a, 1), hostArg(a, 2)); });
    table.registerMethod(HOST_CLASS_PATH, "setSomeSceneStartTimeAndSceneName", HOST_SIG_STRING,
                         [this](const Args& a) { sceneStarted(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING,
                         [this](const Args& a) { analyticsEvent(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "battleClientStartGameCenterActivity", HOST_SIG_VOID,
                         [this](const Args&) { battle_.startGameCenterActivity(); });
    table.registerMethod(HOST_CLASS_PATH, "battleClientSendMessage", HOST_SIG_STRING,
                         [this](const Args& a) { battle_.sendMessage(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "battleCenterSubmitBattleScore", HOST_SIG_STRING,
                         [this](const Args& a) { battle_.submitBattleScore(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "playGuideVideo", HOST_SIG_STRING,
                         [this](const Args& a) { playGuideVideo(hostArg(a, 0)); });
    // Nothing in the game uses a recording: the page asks for no microphone.
    table.registerMethod(HOST_CLASS_PATH, "beginRecord", HOST_SIG_VOID,
                         [](const Args&) { eng::log("host: beginRecord asked; the page records nothing"); });
    table.registerMethod(HOST_CLASS_PATH, "stopRecord", HOST_SIG_VOID,
                         [](const Args&) { eng::log("host: stopRecord asked; nothing was recording"); });
    installed_ = true;
}

void WebHost::uninstall() {
    // Lets uninstall() be called by hand and again by the destructor, or without any install(),
    // with no second removal.
    if (!installed_) return;
    unregisterHostOperations();
    installed_ = false;
}

void WebHost::update(double frameSeconds) {
    // The page's answers run first, so a purchase approved or declined since the last frame is
    // known to the payment desk before its own update.
    PageUi::getInstance().update();
    payments_.update();
    battle_.update(frameSeconds);
}

void WebHost::sceneStarted(const std::string& scene) {
    analytics_.sceneStarted(scene);
    PageUi::getInstance().showAnalytics("scene " + scene);
}

void WebHost::analyticsEvent(const std::string& text) {
    analytics_.event(text);
    PageUi::getInstance().showAnalytics("event " + text);
}

void WebHost::showExitDialog() {
    // The back key may be pressed again while the question is up.
    if (exitAsked_) return;
    // Set before asking and cleared by either answer, so one exit question is open at a time and a
    // cancelled exit can be asked again later.
    exitAsked_ = true;
    eng::log("host: exit asked");
    PageUi::getInstance().confirm("结束游戏？", "结束", "继续", [this](bool yes) {
        exitAsked_ = false;
        eng::log("host: exit %s", yes ? "confirmed" : "cancelled");
        if (!yes) return;
        // Reached on a confirmed exit alone. Sound is stopped and the settings store closed before
        // the director ends; the page is told last.
        AudioHelper::stopAllEffects();
        AudioHelper::stopBgMusic(true);
        eng::Settings::getInstance().close();
        eng::Director::getInstance()->end();
        PageUi::getInstance().showEnded();
    });
}

void WebHost::cleanApplicationData() {
    // Clears the settings and the analytics log. The race reports in battles.jsonl are not
    // touched.
    eng::Settings::getInstance().clear();
    analytics_.clear();
    eng::log("host: application data cleared");
}

void WebHost::vibratorStart(const std::string& milliseconds) {
    // atoi gives 0 for text that does not start with a number, so an empty or malformed argument
    // ends at the next test, as a negative one does.
    int ms = std::atoi(milliseconds.c_str());
    if (ms <= 0) return;
    // Caps the length: "8000" vibrates for 5000 ms, while "300" stays 300.
    PageUi::getInstance().vibrate(ms > MAX_VIBRATION_MS ? MAX_VIBRATION_MS : ms);
}

// The game learns that the video is over through the callback, which PageUi runs from its update()
// on the frame loop, not at the moment the page reports the end.
void WebHost::playGuideVideo(const std::string& file) {
    eng::log("host video: playing %s", file.c_str());
    // The page fetches the video itself, beside the page (not in the package).
    PageUi::getInstance().playVideo(file, [] { Java_com_tavor_org_KIVU_videoPlayerOver(); });
}
