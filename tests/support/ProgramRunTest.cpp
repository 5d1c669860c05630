// The helper that runs our programs for the whole-program tests, checked on
// the system's own small programs.

#include "ProgramRun.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;
using namespace std::chrono_literals;

TEST(ProgramRunTest, ArgumentsReachTheProgramWordForWord) {
    const std::string marker =
        (std::filesystem::temp_directory_path() / ("program-run-marker-" + std::to_string(::getpid()))).string();
    // A leftover of an earlier process with the same id would make the last check fail.
    std::filesystem::remove(marker);
    // Each would mean something else to a shell.
    const std::vector<std::string> words = {"two words", "it's", "\"quoted\"", "$(touch " + marker + ")",
                                            "; exit 7",  "`touch " + marker + "`", "*", "", "a\\b"};
    // printf repeats its format for each word, so each comes back on a line of its own; %s prints
    // a\b as it stands, and the empty word must show up as an empty line.
    std::vector<std::string> arguments = {"%s\n"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const ProgramRun run = runProgram("/usr/bin/printf", arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.lines(), words) << run.output;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProgramRunTest, OutputAndErrorAreReadTogetherInOrderAndTheExitCodeIsKept) {
    const ProgramRun run = runProgram("/bin/sh", {"-c", "echo one; echo two >&2; printf three; exit 3"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "one\ntwo\nthree");
    EXPECT_EQ(run.lines(), (std::vector<std::string>{"one", "two", "three"}));

    // More than a pipe holds: read while the program runs, not after.
    const ProgramRun large = runProgram("/bin/sh", {"-c", "head -c 300000 /dev/zero | tr '\\0' x"}, 30s);
    EXPECT_EQ(large.status, 0);
    // Were the output read only after the exit, tr would block on the full pipe and the run would
    // end at its 30-second limit.
    EXPECT_EQ(large.output, std::string(300000, 'x'));
}

TEST(ProgramRunTest, TheProgramReadsNothingFromTheTestsInput) {
    // The test's own input is a pipe nobody writes to: a program that read it
    // would wait until its time limit.
    int never[2];
    ASSERT_EQ(::pipe(never), 0);
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(never[0], STDIN_FILENO);
    // cat copies its input until the end, so it stops at once only if it was given an empty input
    // of its own; ten seconds keep a failure short.
    const ProgramRun run = runProgram("/bin/cat", {}, 10s);
    ::dup2(savedInput, STDIN_FILENO);
    for (int fd : {savedInput, never[0], never[1]}) ::close(fd);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

TEST(ProgramRunTest, ARunEndsWithTheProgramEvenIfAChildOfItsKeepsTheOutputOpen) {
    // The sleeper inherits the output pipe and outlives the 20-second limit, so a run that waited
    // for the pipe to close would time out.
    const ProgramRun run = runProgram("/bin/sh", {"-c", "sleep 60 & echo $!"}, 20s);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.timedOut);
    ASSERT_EQ(run.lines().size(), 1u) << run.output;
    const pid_t sleeper = std::stoi(run.lines()[0]);
    // Besides checking, this ends the sleeper, which would otherwise linger for the rest of its
    // minute.
    EXPECT_EQ(::kill(sleeper, SIGKILL), 0) << "the child should still be running";
}

TEST(ProgramRunTest, AHangACrashOrAMissingProgramFailsTheTest) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        const char* failure;
        bool timedOut;
        int signal;
    };
    // exec puts sleep in the shell's place, so the kill at the time limit hits sleep itself and
    // leaves no child behind.
    const Case cases[] = {
        {"/bin/sh", {"-c", "echo started; exec sleep 60"}, "was still running after 1000 ms", true, 0},
        {"/bin/sh", {"-c", "echo started; kill -SEGV $$"}, "died of signal 11", false, SIGSEGV},
        {"/no/such/program", {}, "could not start /no/such/program", false, 0},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        // Catches the failure runProgram reports, so this test passes only if exactly one comes,
        // with the given text in it.
        EXPECT_NONFATAL_FAILURE(run = runProgram(c.program, c.arguments, 1s), c.failure);
        EXPECT_EQ(run.status, -1) << c.program << " " << c.failure;
        EXPECT_EQ(run.timedOut, c.timedOut) << c.failure;
        EXPECT_EQ(run.signal, c.signal) << c.failure;
        if (c.program == "/bin/sh") {
            EXPECT_EQ(run.output, "started\n") << c.failure;
        }
    }
}

}  // namespace
