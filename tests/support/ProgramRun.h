#pragma once
// Runs one of our programs the way a player or a script would start it and
// hands back what it printed and how it ended, for tests that check a whole
// program rather than its classes.
//
// The program is started from an argument vector, never through a shell, so
// no path or argument (spaces, quotes, `;`, `$(...)`) can change what runs.
// Its standard input is empty, its standard output and error are read
// together, in the order it wrote them. A program that does not end within
// its time limit is killed and the running test fails, so a hang shows as a
// failed test instead of a stuck CTest; so does one that cannot be started or
// dies of a signal.

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// Long enough for a scripted headless run of the game on a loaded machine
// under the sanitizers, short enough that a hang is seen well before CTest's
// own limit.
inline constexpr std::chrono::seconds kProgramTimeLimit{120};

struct ProgramRun {
    int status = -1;        // the exit code; -1 if the program did not exit by itself
    int signal = 0;         // the signal that ended it, if one did
    bool timedOut = false;  // killed for running past its time limit
    std::string output;     // standard output and error as written

    // The output cut at its line ends, without them; a last line with no
    // line end is kept.
    std::vector<std::string> lines() const;
};

// `program` is a path (PATH is not searched); `arguments` follow it as they
// stand, one word each.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit = kProgramTimeLimit);

}  // namespace testsupport
