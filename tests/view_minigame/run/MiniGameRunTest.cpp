// The desktop's --minigame option, headless and scripted: a shake sent as
// accelerometer samples wins, the reward dialog's OK leaves the game with
// event 26 and the gift level is locked; an unknown game name is refused.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sharpeyes-minigame-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

int runSharpeyes(const std::string& arguments, std::string& output) {
    const std::string command = std::string("'") + SHARPEYES_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(MiniGameRunTest, AScriptedShakeWinsAndTheOkLocksTheGiftLevel) {
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    // The reward dialog's OK button stands at (400, 60) on the design area.
    std::ofstream(dir + "/shake.script") << "at 1.5 accel 0 0 -1\nat 1.6 accel 3 0 -1\nat 5 tap 400 60\nat 5.5 quit\n";
    std::string output;
    const int status = runSharpeyes("--headless --content '" SHARPEYES_CONTENT_DIR "' --data-dir '" + dir +
                                        "' --minigame shake --level 115 --script '" + dir + "/shake.script'",
                                    output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("trial: reward game shake for level 115 (locked: no)"), std::string::npos) << output;
    EXPECT_NE(output.find("dLentthSq = 3.000000"), std::string::npos) << output;
    EXPECT_NE(output.find("trial: reward game shake left with event 26; level 115 locked: yes"), std::string::npos)
        << output;
    std::filesystem::remove_all(dir);
}

TEST(MiniGameRunTest, AnUnknownGameOrLevelIsRefused) {
    std::string output;
    EXPECT_EQ(runSharpeyes("--headless --content '" SHARPEYES_CONTENT_DIR "' --minigame dice", output), 2);
    EXPECT_NE(output.find("--minigame takes egg, shake, scratch or ball, not \"dice\""), std::string::npos) << output;
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    output.clear();
    EXPECT_EQ(runSharpeyes("--headless --content '" SHARPEYES_CONTENT_DIR "' --data-dir '" + dir +
                               "' --minigame egg --level 99999",
                           output),
              1);
    EXPECT_NE(output.find("there is no level \"99999\""), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}

}  // namespace
