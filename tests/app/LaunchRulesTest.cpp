// The desktop program's start as a whole: the command lines it refuses, one
// game at a time on a data folder, and a file-size limit that must not kill
// it silently.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"
#include "engine/base/DataFolderLock.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;
namespace fs = std::filesystem;

bool isEmptyFolder(const std::string& dir) {
    std::error_code ec;
    return fs::is_empty(dir, ec) && !ec;
}

std::vector<std::string> inData(const TempDir& data, std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir", data.path()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Each of these is refused at once with status 2 and a message naming what
// is wrong, and the data folder stays as it was: no player record written.
TEST(LaunchRulesTest, CommandLinesThatCannotWorkAreRefusedBeforeAnythingIsWritten) {
    TempDir scratch;
    fs::create_directory(scratch.file("a-folder"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--versus", "--level", "102"}, "--versus looks for an opponent from the start menu; it cannot be given with --level"},
        {{"--versus", "--map"}, "it cannot be given with --map"},
        {{"--versus", "--minigame", "egg"}, "it cannot be given with --minigame"},
        {{"--minigame", "egg", "--map"}, "--map and --minigame cannot be given together"},
        {{"--map", "--level", "102"}, "--map and --level cannot be given together"},
        {{"--fullscreen"}, "--fullscreen needs a window; it cannot be given with --headless"},
        {{"--relay-settings", scratch.file("missing.conf")}, "--relay-settings: there is no file"},
        {{"--relay-settings", scratch.file("a-folder")}, "is not a file"},
        {{"--relay", "not a url"}, "--relay: \"not a url\" is not a relay address"},
        {{"--relay", "http://127.0.0.1:4222"}, "\"http://127.0.0.1:4222\" is not a relay address"},
        {{"--relay", "nats://127.0.0.1:99999"}, "\"nats://127.0.0.1:99999\" is not a relay address"},
        {{"--relay", "nats://127.0.0.1:4222,nats://:4223"}, "\"nats://:4223\" is not a relay address"},
        {{"--level", "999"}, "there is no level \"999\""},
        {{"--minigame", "egg", "--level", "nope"}, "there is no level \"nope\""},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        TempDir data;
        const ProgramRun run = runProgram(SHARPEYES_BINARY, inData(data, c.args));
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(run.status, 2) << line << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << line << "\n" << run.output;
        EXPECT_TRUE(isEmptyFolder(data.path())) << line << ": wrote into the data folder";
    }
}

TEST(LaunchRulesTest, TheWidestSeedAndGoodRelayAddressesAreTaken) {
    TempDir data;
    const std::string script = data.file("quit.script");
    std::ofstream(script) << "at 0.5 quit\n";
    const ProgramRun run =
        runProgram(SHARPEYES_BINARY, inData(data, {"--seed", "4294967295", "--relay",
                                                   "nats://127.0.0.1:4222, tls://relay.example:7422,nats://h",
                                                   "--script", script}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("seeded with 4294967295"), std::string::npos) << run.output;
}

// While a game holds the data folder (the same lock a running game takes),
// a second one says so, does not start and writes nothing there.
TEST(LaunchRulesTest, ASecondGameOnTheSameFolderSaysSoAndDoesNotRun) {
    TempDir data;
    eng::DataFolderLock first;
    std::string why;
    ASSERT_TRUE(first.take(data.path() + "/", why));
    const ProgramRun run = runProgram(SHARPEYES_BINARY, inData(data, {}));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("another game (process " + std::to_string(getpid()) + ") is running on the player record"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(data.file("settings.sqlite"))) << "the second game opened the record";
}

// A lock file left by a game that died is taken over: the next game runs.
TEST(LaunchRulesTest, ADeadGamesLockIsTakenOver) {
    TempDir data;
    std::ofstream(data.file(eng::DataFolderLock::FILE_NAME)) << "999999\n";
    const std::string script = data.file("quit.script");
    std::ofstream(script) << "at 0.5 quit\n";
    const ProgramRun run = runProgram(SHARPEYES_BINARY, inData(data, {"--script", script}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("took over the lock process 999999 left"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(data.file("settings.sqlite")));
}

// Under `ulimit -f 24` (KB) a write past the limit used to kill the game
// (SIGXFSZ) before it said anything; now the write fails, the store keeps
// the run in memory and says so, and the game plays on to its script's end.
TEST(LaunchRulesTest, AFileSizeLimitIsAFullDiskNotADeath) {
    TempDir data;
    const std::string script = data.file("quit.script");
    std::ofstream(script) << "at 1 quit\n";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 24 * 1024;  // the child inherits it
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ProgramRun run = runProgram(SHARPEYES_BINARY, inData(data, {"--script", script}));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("progress will not be kept this run"), std::string::npos) << run.output;
}

}  // namespace
