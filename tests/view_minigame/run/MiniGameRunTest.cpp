// The desktop's --minigame option, headless and scripted: a shake sent as
// accelerometer samples wins, the reward dialog's OK leaves the game with
// event 26 and the gift level is locked; an unknown game name is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

TEST(MiniGameRunTest, AScriptedShakeWinsAndTheOkLocksTheGiftLevel) {
    const TempDir scratch;
    const std::string& dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    // The reward dialog's OK button stands at (400, 60) on the design area.
    std::ofstream(dir + "/shake.script") << "at 1.5 accel 0 0 -1\nat 1.6 accel 3 0 -1\nat 5 tap 400 60\nat 5.5 quit\n";
    const ProgramRun run =
        runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir", dir, "--minigame",
                                      "shake", "--level", "115", "--script", dir + "/shake.script"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("trial: reward game shake for level 115 (locked: no)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("dLentthSq = 3.000000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("trial: reward game shake left with event 26; level 115 locked: yes"),
              std::string::npos)
        << run.output;
}

TEST(MiniGameRunTest, AnUnknownGameOrLevelIsRefused) {
    const ProgramRun dice =
        runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--minigame", "dice"});
    EXPECT_EQ(dice.status, 2);
    EXPECT_NE(dice.output.find("--minigame takes egg, shake, scratch or ball, not \"dice\""), std::string::npos)
        << dice.output;
    const TempDir scratch;
    const std::string& dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    const ProgramRun noLevel = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR,
                                                             "--data-dir", dir, "--minigame", "egg", "--level", "99999"});
    EXPECT_EQ(noLevel.status, 2) << "refused with the command line, before the record is written";
    EXPECT_NE(noLevel.output.find("there is no level \"99999\""), std::string::npos) << noLevel.output;
}

}  // namespace
