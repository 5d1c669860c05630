// The desktop program started on the world map with --map, headless.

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

// Runs the desktop program through runProgram and judges it from outside, by its exit status, its
// printed output and the pictures it leaves on disk. The script, the pictures and the program's
// data directory all lie under one scratch directory.
class MapRunTest : public ::testing::Test {
protected:
    TempDir scratch;
    // Initialised from scratch, so it has to stay declared after it: members are set up in
    // declaration order.
    const std::string dir = scratch.path();
};

TEST_F(MapRunTest, TheMapOptionStartsOnTheMapAndTheBackKeyLeadsToTheStartMenu) {
    std::string script = dir + "/map.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program is started. The back key at 2.5 leaves another 2.5 on the script's
    // clock before the second picture.
    std::ofstream(script) << "at 1 wheel 400 240 3\n"
                          << "at 1.5 key right\n"
                          << "at 2 shot " << dir << "/map.png\n"
                          << "at 2.5 key back\n"
                          << "at 5 shot " << dir << "/after.png\n";
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir",
                                                   dir + "/data", "--map", "--script", script});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("bigmap"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/map.png"));
    // The back key leads to the start menu.
    EXPECT_NE(run.output.find("startScene"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/after.png"));
}

TEST_F(MapRunTest, TheMapAndALevelTogetherAreRefused) {
    // Both orders are tried, so the refusal must not depend on which option is read first.
    const std::vector<std::vector<std::string>> orders = {{"--map", "--level", "101"}, {"--level", "101", "--map"}};
    for (const std::vector<std::string>& order : orders) {
        std::vector<std::string> arguments = {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir",
                                              dir + "/data"};
        arguments.insert(arguments.end(), order.begin(), order.end());
        ProgramRun run = runProgram(SHARPEYES_BINARY, arguments);
        EXPECT_EQ(run.status, 2) << order.front() << " first\n" << run.output;
        EXPECT_NE(run.output.find("--map and --level"), std::string::npos) << run.output;
    }
}

}  // namespace
