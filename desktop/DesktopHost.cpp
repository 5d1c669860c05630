/*
 * Connects the game's host calls to the desktop's own services. install() registers handlers in
 * the host method table; they pass the call's string arguments to the payment desk, the analytics
 * log, the battle desk or the HostUi. Answers travel back through the Java_com_tavor_org_KIVU
 * functions, and update() has to run once per frame to keep payments and the battle moving.
 */
#include "desktop/DesktopHost.h"

#include <cstdlib>

#include "services/host/HostBridge.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "services/host/HostOperations.h"
#include "desktop/HostTexts.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

namespace {

// The longest shake the host makes, whatever it is asked.
constexpr int MAX_VIBRATION_MS = 5000;

}  // namespace

DesktopHost::DesktopHost(HostUi& ui, const DesktopHostOptions& options, BattleUi* battleUi)
    : ui_(ui),
      analytics_(options.analyticsPath),
      payments_(
          options.payPolicy,
          [&ui](const std::string& question, std::function<void(bool)> answer) {
              // Declining is the safe answer here, because it keeps the player's money.
              ui.confirm(question, hostText("host_pay_yes"), hostText("host_pay_no"), SafeAnswer::No, std::move(answer));
          },
          [](bool success) {
              if (success) {
                  Java_com_tavor_org_KIVU_paySucess();
              } else {
                  Java_com_tavor_org_KIVU_payFailed();
              }
          }) {
    // battle_ is set only here, so whether the battle methods are offered is settled for the life
    // of the host.
    if (battleUi) battle_ = std::make_unique<BattleDesk>(ui, *battleUi, options.battle);
}

// The registered handlers capture this, so they have to leave the table before the host goes.
DesktopHost::~DesktopHost() { uninstall(); }

void DesktopHost::install() {
    HostMethodTable& table = HostMethodTable::getInstance();
    using Args = std::vector<std::string>;
    table.registerMethod(HOST_CLASS_PATH, "vibratorStart", HOST_SIG_STRING,
                         [this](const Args& a) { vibratorStart(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "showExitDialog", HOST_SIG_VOID,
                         [this](const Args&) { showExitDialog(); });
    table.registerMethod(HOST_CLASS_PATH, "cleanApplicationData", HOST_SIG_VOID,
                         [this](const Args&) { cleanApplicationData(); });
    table.registerMethod(HOST_CLASS_PATH, "pay", HOST_SIG_THREE_STRINGS, [this](const Args& a) {
        payments_.request(hostArg(a, 0), hostArg(a, 1), hostArg(a, 2));
    });
    table.registerMethod(HOST_CLASS_PATH, "setSomeSceneStartTimeAndSceneName", HOST_SIG_STRING,
                         [this](const Args& a) { analytics_.sceneStarted(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING,
                         [this](const Args& a) { analytics_.event(hostArg(a, 0)); });
    // The three handlers below use battle_ without checking it, so they are registered only when
    // it exists.
    if (battle_) {
        table.registerMethod(HOST_CLASS_PATH, "battleClientStartGameCenterActivity", HOST_SIG_VOID,
                             [this](const Args&) { battle_->startGameCenterActivity(); });
        table.registerMethod(HOST_CLASS_PATH, "battleClientSendMessage", HOST_SIG_STRING,
                             [this](const Args& a) { battle_->sendMessage(hostArg(a, 0)); });
        table.registerMethod(HOST_CLASS_PATH, "battleCenterSubmitBattleScore", HOST_SIG_STRING,
                             [this](const Args& a) { battle_->submitBattleScore(hostArg(a, 0)); });
    }
    table.registerMethod(HOST_CLASS_PATH, "playGuideVideo", HOST_SIG_STRING,
                         [this](const Args& a) { playGuideVideo(hostArg(a, 0)); });
    table.registerMethod(HOST_CLASS_PATH, "beginRecord", HOST_SIG_VOID, [this](const Args&) { beginRecord(); });
    table.registerMethod(HOST_CLASS_PATH, "stopRecord", HOST_SIG_VOID, [this](const Args&) { stopRecord(); });
    installed_ = true;
}

void DesktopHost::uninstall() {
    // Lets an explicit uninstall() be followed by the destructor without taking the methods out
    // twice.
    if (!installed_) return;
    unregisterHostOperations();
    installed_ = false;
}

void DesktopHost::update(double frameSeconds) {
    payments_.update();
    if (battle_) battle_->update(frameSeconds);
}

void DesktopHost::showExitDialog() {
    // The back key may be pressed again while the question is up.
    if (exitAsked_) return;
    // Set before confirm(), which may answer at once when there is no screen to ask on. Set
    // afterwards, the flag would stay true after that answer and later exit requests would be
    // ignored.
    exitAsked_ = true;
    eng::log("host: exit asked");
    ui_.confirm(hostText("host_exit_question"), hostText("host_exit_yes"), hostText("host_exit_no"), SafeAnswer::No, [this](bool yes) {
        exitAsked_ = false;
        eng::log("host: exit %s", yes ? "confirmed" : "cancelled");
        if (yes) ui_.quit();
    });
}

void DesktopHost::cleanApplicationData() {
    // Clears both the saved settings and the analytics log.
    eng::Settings::getInstance().clear();
    analytics_.clear();
    eng::log("host: application data cleared");
}

// The crystal-ball game asks for the microphone, but nothing in the game
// uses a recording and nothing would ever stop one: the host only notes the
// request and records nothing.
void DesktopHost::beginRecord() { eng::log("host: beginRecord asked; the desktop records nothing"); }

void DesktopHost::stopRecord() { eng::log("host: stopRecord asked; nothing was recording"); }

void DesktopHost::vibratorStart(const std::string& milliseconds) {
    // atoi gives 0 for text that is not a number, so such a request is dropped along with zero and
    // negative ones. "300" shakes for 300 ms, "9000" for 5000.
    int ms = std::atoi(milliseconds.c_str());
    if (ms <= 0) return;
    ui_.vibrate(ms > MAX_VIBRATION_MS ? MAX_VIBRATION_MS : ms);
}

void DesktopHost::playGuideVideo(const std::string& file) {
    eng::log("host video: playing %s", file.c_str());
    // playVideo() also calls back when the video cannot be played, so the game hears
    // videoPlayerOver in that case too and can go on.
    ui_.playVideo(file, [] { Java_com_tavor_org_KIVU_videoPlayerOver(); });
}
