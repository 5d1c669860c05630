// The simulator as the content checks use it: its verdict is its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun runRoundsim(std::string const& arguments) {
    ToolRun run;
    const std::string command = std::string(ROUNDSIM_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(RoundsimTool, ExitCodeTellsWhetherEveryLevelCanBeWon) {
    const std::string fixtures = ROUND_FIXTURES_DIR;
    struct Case {
        std::string arguments;
        int exitCode;
        std::string expectedLine;
    };
    const Case cases[] = {
        {"--all --rounds 2 --content " + fixtures, 0, "0 levels failed, 0 rounds stuck, 0 rounds broke an invariant"},
        {"--level 204 --level 202 --content " + fixtures, 0, "204    security won"},
        {"--all --content " + fixtures + "/unwinnable", 1, "900    normal   stuck     won 0/3"},
        {"--all --content " + fixtures + "/unwinnable", 1, "901    normal   won"},
        {"--level 999 --content " + fixtures, 2, "no level '999'"},
        {"--all --content " + fixtures + "/missing", 2, "no level table"},
        {"--all --wrong 2 --content " + fixtures, 2, "takes a chance between 0 and 1"},
        {"--content " + fixtures, 2, "--level"},
    };
    for (Case const& c : cases) {
        const ToolRun run = runRoundsim(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expectedLine), std::string::npos) << c.arguments << "\n" << run.output;
    }
}
