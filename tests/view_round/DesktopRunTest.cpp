// The desktop program started straight into a round with --level, headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// Runs the real program as a separate process and judges it by its exit status, its output and the
// files it leaves. Each test has its own temporary folder for the script, saved data and
// screenshot, so runs do not share a saved game.
class DesktopRunTest : public ::testing::Test {
protected:
    TempDir scratch;
    // Initialised from scratch, which must stay declared above it.
    const std::string dir = scratch.path();
};

TEST_F(DesktopRunTest, TheLevelOptionStartsIntoItsRound) {
    std::string script = dir + "/start.txt";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the program reads it.
    std::ofstream(script) << "at 8 shot " << dir << "/play.png\n"
                          << "at 8.1 quit\n";
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir",
                                                   dir + "/data", "--window", "400x240", "--level", "102", "--script",
                                                   script});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("findScene"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("start_guanka,mission_id:102"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/play.png"));
}

TEST_F(DesktopRunTest, AnUnknownLevelIsRefused) {
    // No script tells it to quit here: the program must stop by itself.
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir",
                                                   dir + "/data", "--level", "99999"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("there is no level \"99999\""), std::string::npos) << run.output;
}

}  // namespace
