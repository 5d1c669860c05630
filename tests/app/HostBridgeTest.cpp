/*
 * Checks the calls the game makes out to its host. Each call is looked up in HostMethodTable by
 * class, method name and signature; a match runs with the call's texts as a list of strings, and
 * the outcome goes to the log as one line. A table of cases describes the calls, and two tests
 * walk it, once with nothing registered and once with a recording lambda per call. The method
 * table is a singleton, so the fixture empties it around each test. The remaining tests cover keys
 * that nearly match, unregistering, and an entry with no function in it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "services/host/HostBridge.h"
#include "services/host/HostMethodTable.h"

namespace {

// One row of the case table: the name and signature the call is looked up under, a closure that
// makes the call, and what must arrive and be logged on success. The class is not kept here
// because the looping tests use the same one for each row.
struct HostCall {
    const char* name;
    const char* signature;
    std::function<void()> call;
    std::vector<std::string> expectedArgs;
    // The success line: the data part appears for the calls whose text is logged.
    std::string expectedLine;
};

// Signatures are JNI descriptors: each Ljava/lang/String; is one text and V means no result. So
// pay, with three of them, expects three arguments, "2", "3" and "68", though its log line shows
// just the first. A row added here is picked up by both looping tests.
std::vector<HostCall> everyHostCall() {
    return {
        {"vibratorStart", "(Ljava/lang/String;)V", [] { vibratorStart("500"); }, {"500"},
         "vibratorStart::Call ok"},
        {"beginRecord", "()V", [] { beginRecord(); }, {}, "beginRecord::Call ok"},
        {"stopRecord", "()V", [] { stopRecord(); }, {}, "stopRecord::Call ok"},
        {"playGuideVideo", "(Ljava/lang/String;)V", [] { playGuideVideo("guidevideo.mp4"); },
         {"guidevideo.mp4"}, "playGuideVideo::Call ok"},
        {"showExitDialog", "()V", [] { showExitDialog(); }, {}, "showExitDialog::Call ok"},
        {"battleClientStartGameCenterActivity", "()V",
         [] { battleClientStartGameCenterActivity(); }, {},
         "battleClientStartGameCenterActivity::Call ok"},
        {"battleClientSendMessage", "(Ljava/lang/String;)V",
         [] { battleClientSendMessage("11,0,1,0,0,0,0"); }, {"11,0,1,0,0,0,0"},
         "battleClientSendMessage::Call ok"},
        {"battleCenterSubmitBattleScore", "(Ljava/lang/String;)V",
         [] { battleCenterSubmitBattleScore("score:12"); }, {"score:12"},
         "battleCenterSubmitBattleScore::Call ok data = score:12"},
        {"cleanApplicationData", "()V", [] { cleanApplicationData(); }, {},
         "cleanApplicationData::Call ok"},
        {"pay", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [] { pay("2", "3", "68"); }, {"2", "3", "68"}, "pay::Call ok data = 2"},
        {"setSomeSceneStartTimeAndSceneName", "(Ljava/lang/String;)V",
         [] { setSomeSceneStartTimeAndSceneName("bigmap"); }, {"bigmap"},
         "setSomeSceneStartTimeAndSceneName::Call ok data = bigmap"},
        {"sendBiData", "(Ljava/lang/String;)V", [] { sendBiData("do_play,"); }, {"do_play,"},
         "sendBiData::Call ok data = do_play,"},
    };
}

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostMethodTable::getInstance().clear(); }
    // Handlers registered by a test capture its locals by reference, so none may stay in the table
    // once the test has returned.
    void TearDown() override { HostMethodTable::getInstance().clear(); }
};

TEST_F(HostBridgeTest, MissingMethodIsLoggedAndSkipped) {
    for (const HostCall& c : everyHostCall()) {
        LogCapture log;
        c.call();
        ASSERT_EQ(log.lines(), std::vector<std::string>{std::string(c.name) + "::not found error"})
            << c.name;
    }
}

TEST_F(HostBridgeTest, RegisteredMethodIsCalledWithItsTextsAndLogged) {
    for (const HostCall& c : everyHostCall()) {
        std::vector<std::vector<std::string>> received;
        // Entries from earlier rows stay registered although the `received` they refer to is gone,
        // so rows need distinct names and a call must reach no method but its own.
        HostMethodTable::getInstance().registerMethod(
            "com/tavor/org/KIVU", c.name, c.signature,
            [&received](const std::vector<std::string>& args) { received.push_back(args); });
        LogCapture log;
        c.call();
        // Stops the test here when nothing arrived, because the next line reads received[0].
        ASSERT_EQ(received.size(), 1u) << c.name;
        EXPECT_EQ(received[0], c.expectedArgs) << c.name;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.expectedLine}) << c.name;
    }
}

// Each of the first three entries is wrong in one part of the key: another class, a signature
// without the text, and a name one letter short. None may be taken for the real method.
TEST_F(HostBridgeTest, LookupNeedsClassNameAndSignatureToMatch) {
    int calls = 0;
    auto count = [&calls](const std::vector<std::string>&) { ++calls; };
    HostMethodTable& table = HostMethodTable::getInstance();
    table.registerMethod("com/tavor/org/Other", "sendBiData", "(Ljava/lang/String;)V", count);
    table.registerMethod("com/tavor/org/KIVU", "sendBiData", "()V", count);
    table.registerMethod("com/tavor/org/KIVU", "sendBiDat", "(Ljava/lang/String;)V", count);
    LogCapture log;
    sendBiData("x,");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.contains("sendBiData::not found error"));

    table.registerMethod("com/tavor/org/KIVU", "sendBiData", "(Ljava/lang/String;)V", count);
    sendBiData("x,");
    EXPECT_EQ(calls, 1);

    // Removal takes the same three-part key. The count staying at 1 shows the third call found
    // nothing.
    table.unregisterMethod("com/tavor/org/KIVU", "sendBiData", "(Ljava/lang/String;)V");
    sendBiData("x,");
    EXPECT_EQ(calls, 1);
}

// A default-constructed std::function throws when invoked, so the bridge has to treat such an
// entry as missing rather than call it.
TEST_F(HostBridgeTest, EmptyFunctionCountsAsNotOffered) {
    HostMethodTable::getInstance().registerMethod("com/tavor/org/KIVU", "stopRecord", "()V",
                                                  HostMethodTable::Method());
    LogCapture log;
    stopRecord();
    EXPECT_TRUE(log.contains("stopRecord::not found error"));
}

}  // namespace
