#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// How the run was asked for, for failure messages.
std::string commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::ostringstream out;
    out << program;
    for (const std::string& argument : arguments) out << " [" << argument << "]";
    return out.str();
}

// Reads what is in the pipe now. Returns false once the pipe is closed (every
// writer has gone) or broken.
bool readAvailable(int fd, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

// Starts the program with its output going into `writeEnd` and nothing on its
// standard input. Returns 0 or the error that stopped it.
int spawn(const std::string& program, const std::vector<std::string>& arguments, int writeEnd, pid_t& pid) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDERR_FILENO);
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

}  // namespace

std::vector<std::string> ProgramRun::lines() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        result.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeLimit) {
    ProgramRun run;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for " << commandLine(program, arguments) << ": " << std::strerror(errno);
        return run;
    }
    const int readEnd = pipeEnds[0], writeEnd = pipeEnds[1];
    pid_t pid = 0;
    const int error = spawn(program, arguments, writeEnd, pid);
    ::close(writeEnd);
    if (error != 0) {
        ::close(readEnd);
        ADD_FAILURE() << "could not start " << commandLine(program, arguments) << ": " << std::strerror(error);
        return run;
    }
    ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);

    // The pipe can stay open after the program has ended (a child of its own
    // may still hold it), so the run is over once the program itself has
    // been reaped and what it wrote is read, not at the pipe's end.
    const Clock::time_point deadline = Clock::now() + timeLimit;
    bool pipeOpen = true, reaped = false;
    int raw = 0, waitError = 0;
    while (!reaped) {
        if (pipeOpen) {
            pollfd watch{readEnd, POLLIN, 0};
            if (::poll(&watch, 1, 50) > 0) pipeOpen = readAvailable(readEnd, run.output);
        } else {
            ::usleep(10000);
        }
        const pid_t ended = ::waitpid(pid, &raw, WNOHANG);
        if (ended == pid) {
            reaped = true;
        } else if (ended < 0 && errno != EINTR) {
            waitError = errno;  // someone else reaped it: its end is unknown
            reaped = true;
        } else if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            run.timedOut = true;
            reaped = true;
        }
    }
    if (pipeOpen) readAvailable(readEnd, run.output);
    ::close(readEnd);

    if (waitError != 0) {
        ADD_FAILURE() << "lost track of " << commandLine(program, arguments) << ": " << std::strerror(waitError)
                      << "; its output:\n"
                      << run.output;
    } else if (run.timedOut) {
        ADD_FAILURE() << commandLine(program, arguments) << " was still running after " << timeLimit.count()
                      << " ms and was killed; its output:\n"
                      << run.output;
    } else if (WIFEXITED(raw)) {
        run.status = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        run.signal = WTERMSIG(raw);
        ADD_FAILURE() << commandLine(program, arguments) << " died of signal " << run.signal << " ("
                      << strsignal(run.signal) << "); its output:\n"
                      << run.output;
    }
    return run;
}

}  // namespace testsupport
