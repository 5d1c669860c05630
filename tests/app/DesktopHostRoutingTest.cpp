/*
 * Calls the functions the game uses to reach its host, such as pay, sendBiData and showExitDialog,
 * and checks where a DesktopHost takes them: the analytics file, the screen, the settings store,
 * or back to the game as an event. install() has to come before the calls, and the methods are
 * gone again once the host is destroyed. Payment answers travel only when update() runs, which
 * stands for a frame here. FakeUi takes the place of the screen and PayListener that of the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "TempDir.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "desktop/DesktopHost.h"
#include "engine/base/Settings.h"
#include "player/UserData.h"

namespace {

// Records what the host asks of the screen and shows nothing. A question stays open until the test
// calls pending with true or false, so the test plays the part of the player; a video counts as
// finished at once.
class FakeUi : public HostUi {
public:
    void confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                 std::function<void(bool)> answer) override {
        questions.push_back(question + " [" + yesText + "|" + noText + "]");
        // Only the latest callback is held: a second question would replace the one still open,
        // which is why tests check the number of questions before answering.
        pending = std::move(answer);
    }
    void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    void quit() override { ++quits; }
    void playVideo(const std::string& file, std::function<void()> finished) override {
        videos.push_back(file);
        if (finished) finished();
    }

    std::vector<std::string> questions;
    std::vector<std::string> videos;
    std::function<void(bool)> pending;
    std::vector<int> vibrations;
    int quits = 0;
};

// Puts both payment outcomes into one list, so a missing, repeated or wrong answer shows up in a
// single comparison. It registers for two events and must unregister from both.
class PayListener : public eng::Ref {
public:
    PayListener() {
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_PAY_SUCCESS,
                                                           callfunc_selector(PayListener::paid));
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_PAY_FAILED,
                                                           callfunc_selector(PayListener::failed));
    }
    ~PayListener() override {
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_PAY_SUCCESS,
                                                              callfunc_selector(PayListener::paid));
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_PAY_FAILED,
                                                              callfunc_selector(PayListener::failed));
    }
    void paid() { answers.push_back("paid"); }
    void failed() { answers.push_back("failed"); }
    std::vector<std::string> answers;
};

// Opens a fresh settings store in a temporary folder for each test. The host under test is made in
// the test body, so it is destroyed before the FakeUi and the folder it refers to.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(eng::Settings::getInstance().open(dir.file("settings.sqlite"))); }
    void TearDown() override { eng::Settings::getInstance().close(); }

    DesktopHostOptions options(PayPolicy policy) {
        DesktopHostOptions o;
        o.payPolicy = policy;
        o.analyticsPath = dir.file("analytics.jsonl");
        return o;
    }
    // Reads the file anew on each call, one JSON object per line. A missing file gives an empty
    // list, while a malformed line throws and fails the test.
    std::vector<nlohmann::json> analyticsLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir.file("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempDir dir;
    FakeUi ui;
};

TEST_F(DesktopHostTest, GameAnalyticsCallsLandInTheFile) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    LogCapture log;
    setSomeSceneStartTimeAndSceneName("startScene");
    sendBiData("do_play,");
    EXPECT_TRUE(log.contains("sendBiData::Call ok data = do_play,"));
    auto lines = analyticsLines();
    // Starting a scene writes a line of its own, and its name is then carried by the events that
    // follow.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "scene");
    EXPECT_EQ(lines[0]["text"], "startScene");
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["scene"], "startScene");
    EXPECT_EQ(lines[1]["text"], "do_play,");
}

TEST_F(DesktopHostTest, PaymentAnswersReachTheGameAsEvents) {
    for (PayPolicy policy : {PayPolicy::Approve, PayPolicy::Decline}) {
        // Host and listener are made anew in each round, so the approved payment of the first
        // round cannot show up in the list of the second.
        DesktopHost host(ui, options(policy));
        host.install();
        PayListener listener;
        pay("1", "0", "6");
        EXPECT_TRUE(listener.answers.empty());
        host.update();
        EXPECT_EQ(listener.answers,
                  std::vector<std::string>{policy == PayPolicy::Approve ? "paid" : "failed"});
    }
}

TEST_F(DesktopHostTest, AskedPaymentWaitsForTheButton) {
    DesktopHost host(ui, options(PayPolicy::Ask));
    host.install();
    PayListener listener;
    pay("1", "5", "6");
    host.update();
    ASSERT_EQ(ui.questions, std::vector<std::string>{"补满体力，价格￥6？ [购买|取消]"});
    // A frame without a click must not decide the payment.
    host.update();
    EXPECT_TRUE(listener.answers.empty());
    // The click settles the question, and the update after it hands the result to the game.
    ui.pending(true);
    host.update();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"paid"});
}

TEST_F(DesktopHostTest, ExitDialogQuitsOnlyOnYes) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    showExitDialog();
    showExitDialog();  // back pressed again while asking
    ASSERT_EQ(ui.questions.size(), 1u);
    // Answering No has to end the asking state as well. Otherwise the next showExitDialog() would
    // be ignored like the repeated press above, and the count would stay at 1.
    ui.pending(false);
    EXPECT_EQ(ui.quits, 0);
    showExitDialog();
    ASSERT_EQ(ui.questions.size(), 2u);
    ui.pending(true);
    EXPECT_EQ(ui.quits, 1);
}

TEST_F(DesktopHostTest, CleanApplicationDataEmptiesSettingsAndAnalytics) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    eng::Settings::getInstance().setStringForKey("gold", "scrambled");
    sendBiData("do_delete,");
    // Without this check the later one could pass simply because no file was ever written.
    ASSERT_TRUE(std::filesystem::exists(dir.file("analytics.jsonl")));
    cleanApplicationData();
    EXPECT_FALSE(eng::Settings::getInstance().hasKey("gold"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("analytics.jsonl")));
    // The store stays usable for the player data rebuilt right after.
    eng::Settings::getInstance().setStringForKey("gold", "fresh");
    EXPECT_EQ(eng::Settings::getInstance().getStringForKey("gold"), "fresh");
}

TEST_F(DesktopHostTest, PlayerResetStartsFromAnEmptyStore) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    // Loaded after SetUp has opened this test's store, because the player data is shared by the
    // whole process.
    UserData* player = UserData::reload();
    player->setAttrValue(UserData::GOLD, 54321);
    player->onPass("101");
    sendBiData("do_delete,");
    player->resetdata();

    // Fetched again instead of going on with player, since the reset may have replaced the shared
    // object.
    UserData* fresh = UserData::sharedUserData();
    EXPECT_EQ(fresh->getAttrValue(UserData::GOLD), UserData::FIRST_RUN_GOLD);
    EXPECT_FALSE(fresh->isPassed("101"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("analytics.jsonl")));
}

TEST_F(DesktopHostTest, VibrationTakesTheDurationText) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    // Six texts give three vibrations: 100 and 500 pass unchanged, "0", "-3" and "abc" are
    // dropped, and 999999 is cut to the limit of 5000 milliseconds.
    for (const char* text : {"100", "500", "0", "-3", "abc", "999999"}) vibratorStart(text);
    EXPECT_EQ(ui.vibrations, (std::vector<int>{100, 500, 5000}));
}

TEST_F(DesktopHostTest, RecordingIsAnsweredWithALogLineAndNothingElse) {
    DesktopHost host(ui, options(PayPolicy::Never));
    host.install();
    LogCapture log;
    beginRecord();
    stopRecord();
    EXPECT_TRUE(log.contains("beginRecord::Call ok"));
    EXPECT_TRUE(log.contains("stopRecord::Call ok"));
    EXPECT_TRUE(log.contains("host: beginRecord asked; the desktop records nothing"));
    // Nothing reaches the screen, the analytics or the player.
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.videos.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("analytics.jsonl")));
}

TEST_F(DesktopHostTest, MethodsLeaveTheTableWithTheHost) {
    {
        // The inner block ends the host's life before the calls below, while the FakeUi and the
        // folder live on to show that nothing arrives.
        DesktopHost host(ui, options(PayPolicy::Never));
        host.install();
    }
    LogCapture log;
    // With the methods gone, each call logs that it was not found and returns, so the game can go
    // on without a host.
    sendBiData("fanye,");
    pay("1", "0", "6");
    showExitDialog();
    beginRecord();
    EXPECT_TRUE(log.contains("beginRecord::not found error"));
    EXPECT_TRUE(log.contains("sendBiData::not found error"));
    EXPECT_TRUE(log.contains("pay::not found error"));
    EXPECT_TRUE(log.contains("showExitDialog::not found error"));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("analytics.jsonl")));
}

}  // namespace
