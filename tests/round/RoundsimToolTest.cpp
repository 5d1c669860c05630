// The simulator as the content checks use it: its verdict is its exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"

// Starts the simulator as a separate process for each row and checks both its exit status and one
// piece of its output. Status 0 means the levels asked for were won, 1 that some level was not,
// and 2 that the arguments or the content could not be used.
TEST(RoundsimTool, ExitCodeTellsWhetherEveryLevelCanBeWon) {
    const std::string fixtures = ROUND_FIXTURES_DIR;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string expectedLine;
    };
    // The second unwinnable row expects level 901 to be won while the status is still 1: one stuck
    // level fails the run.
    const Case cases[] = {
        {{"--all", "--rounds", "2", "--content", fixtures}, 0,
         "0 levels failed, 0 rounds stuck, 0 rounds broke an invariant"},
        {{"--level", "204", "--level", "202", "--content", fixtures}, 0, "204    security won"},
        {{"--all", "--content", fixtures + "/unwinnable"}, 1, "900    normal   stuck     won 0/3"},
        {{"--all", "--content", fixtures + "/unwinnable"}, 1, "901    normal   won"},
        {{"--level", "999", "--content", fixtures}, 2, "no level '999'"},
        {{"--all", "--content", fixtures + "/missing"}, 2, "no level table"},
        {{"--all", "--wrong", "2", "--content", fixtures}, 2, "takes a chance between 0 and 1"},
        {{"--content", fixtures}, 2, "--level"},
    };
    for (Case const& c : cases) {
        const testsupport::ProgramRun run = testsupport::runProgram(ROUNDSIM_PATH, c.arguments);
        EXPECT_EQ(run.status, c.exitCode) << c.expectedLine << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expectedLine), std::string::npos) << c.expectedLine << "\n" << run.output;
    }
}
