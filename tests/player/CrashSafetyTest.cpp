// A writer killed at random moments leaves a record that reads back whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "RulesTestEnv.h"
#include "data/T_String.h"
#include "player/T_Simple_Encode.h"

namespace {

// Starts the writer on the store and returns its pid once it is writing.
pid_t startWriter(const std::string& store) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ready[1], STDOUT_FILENO);
        close(ready[0]);
        close(ready[1]);
        execl(GOLD_WRITER, GOLD_WRITER, store.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char buf[64];
    const ssize_t got = read(ready[0], buf, sizeof buf);  // "ready N"
    close(ready[0]);
    if (got <= 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST(CrashSafety, AKilledWriterLeavesEveryValueWholeOldOrNew) {
    ScratchDir dir;
    const std::string store = dir.file("player.sqlite");
    const std::string ownStore = eng::Settings::getInstance().path();
    eng::Settings::getInstance().close();

    // The kill moments come from this seed; every failure names it (the
    // moments are still timing, so a seed narrows a replay, it cannot fix it).
    const unsigned seed = std::random_device{}();
    std::printf("crash-safety seed %u\n", seed);
    SCOPED_TRACE("crash-safety seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runFor(5, 120);  // milliseconds of writing before the kill
    int lastPasses = 0;
    for (int round = 0; round < 8; ++round) {
        const pid_t writer = startWriter(store);
        ASSERT_GT(writer, 0) << "the writer did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(runFor(random)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        ASSERT_TRUE(eng::Settings::getInstance().open(store));
        eng::Settings& settings = eng::Settings::getInstance();
        const std::string gold = T_Simple_Encode::decoded(settings.getStringForKey(UserData::GOLD));
        const std::string log = settings.getStringForKey(UserData::KEY_LOSS_PASS);

        // The pass list is a run "p1,p2,...,pN," with nothing torn off.
        const std::vector<std::string> passes = T_String::split(log, ',');
        ASSERT_TRUE(log.empty() || log.back() == ',') << log.substr(log.size() > 40 ? log.size() - 40 : 0);
        for (std::size_t i = 0; i < passes.size(); ++i)
            ASSERT_EQ(passes[i], "p" + T_String::itoa(static_cast<int>(i) + 1)) << "round " << round;
        const int n = static_cast<int>(passes.size());
        EXPECT_GE(n, lastPasses) << "nothing written before is lost";
        lastPasses = n;

        // Gold is written just before each pass: it is the old or the new value.
        if (n > 0) {
            ASSERT_TRUE(allDigits(gold)) << "broken scramble in round " << round;
            const int value = std::atoi(gold.c_str());
            EXPECT_TRUE(value == n || value == n + 1) << "gold " << value << " after " << n << " passes";
        }
        settings.close();
    }
    EXPECT_GT(lastPasses, 0) << "the writer never got a pass through";

    eng::Settings::getInstance().open(ownStore);
}

}  // namespace
