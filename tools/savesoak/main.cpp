// savesoak: plays and writes the player record (finds, round set-ups,
// purchases, passes) in a child process and kills it with SIGKILL at a random
// moment, again and again. After each kill the store must open without
// damage and hold exactly what it held after the last step the writer
// finished, or after the step that was in flight: never older, never part of
// a step.
//
//   savesoak [CYCLES] [--seed N] [--keep DIR]
//
// CYCLES defaults to 100. Prints a summary; the exit status is 1 when any
// cycle found a damaged, older or torn record, 2 for a wrong command line.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SoakSteps.h"
#include "data/GuanKa.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "player/UserData.h"

namespace fs = std::filesystem;

namespace {

void usage() { std::fprintf(stderr, "usage: savesoak [CYCLES] [--seed N] [--keep DIR]\n"); }

// Replaces the store at `to` by a copy of the closed store at `from`.
void copyStore(const std::string& from, const std::string& to) {
    std::error_code ec;
    for (const char* companion : {"", "-wal", "-shm"}) fs::remove(to + companion, ec);
    fs::copy_file(from, to, ec);
    if (fs::exists(from + "-wal", ec)) fs::copy_file(from + "-wal", to + "-wal", ec);
}

// Opens a store and the record on it, quietly.
void openRecord(const std::string& path) {
    eng::Settings::getInstance().open(path);
    UserData::releaseRetired();
    UserData::reload();
}

// The writer: plays steps from the one after the store's last, telling the
// checker the number of each step once it is written.
[[noreturn]] void runWriter(const std::string& store, int done) {
    eng::setLogSink([](const std::string&) {});
    openRecord(store);
    for (int k = eng::Settings::getInstance().getIntegerForKey(soak::STEP_KEY) + 1;; ++k) {
        soak::playStep(k);
        if (write(done, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(3);
    }
}

std::string describe(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& want) {
    std::string out;
    for (const auto& [key, value] : want) {
        auto it = got.find(key);
        if (it == got.end()) out += "    " + key + " missing\n";
        else if (it->second != value) out += "    " + key + " differs\n";
    }
    for (const auto& [key, value] : got)
        if (!want.count(key)) out += "    " + key + " should not be there\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = 100;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--seed" || arg == "--keep") && i + 1 < argc) {
            (arg == "--seed" ? seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10)) : 0);
            if (arg == "--keep") keep = argv[++i];
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos && arg.size() < 8) {
            cycles = std::atoi(arg.c_str());
        } else {
            usage();
            return 2;
        }
    }
    if (cycles < 1) {
        usage();
        return 2;
    }

    std::string pattern = (fs::temp_directory_path() / "savesoak-XXXXXX").string();
    const std::string dir = keep.empty() ? std::string(mkdtemp(pattern.data()) ? pattern : "") : keep;
    if (dir.empty()) {
        std::fprintf(stderr, "savesoak: cannot make a scratch folder\n");
        return 1;
    }
    fs::create_directories(fs::path(dir) / "model");
    const std::string store = dir + "/settings.sqlite";
    const std::string model = dir + "/model/settings.sqlite";

    std::vector<std::string> logLines;
    eng::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    eng::FileUtils::getInstance().setWritablePath(dir + "/");
    GuanKa::init_from_db();

    // A new player's record, the same in the store and in the model.
    openRecord(store);
    eng::Settings::getInstance().setIntegerForKey(soak::STEP_KEY, 0);
    eng::Settings::getInstance().close();
    copyStore(store, model);

    std::mt19937 random(seed);
    // From the writer's start-up (opening the store, taking the backup) to
    // well into its steps.
    std::uniform_int_distribution<int> killAfterMicros(0, 100000);
    int done = 0, written = 0, inFlightKept = 0, inFlightLost = 0, failures = 0;
    int setups = 0, finds = 0, purchases = 0, passes = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        int acks[2];
        if (pipe(acks) != 0) return 1;
        const pid_t writer = fork();
        if (writer < 0) return 1;
        if (writer == 0) {
            close(acks[0]);
            runWriter(store, acks[1]);
        }
        close(acks[1]);
        usleep(static_cast<useconds_t>(killAfterMicros(random)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        int acked = done;
        for (int k; read(acks[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k);) acked = k;
        close(acks[0]);

        // What the record must hold: as after the last finished step, or as
        // after the one in flight, played here on the model.
        std::map<std::string, std::string> afterAcked, afterInFlight;
        openRecord(model);
        if (acked == done) afterAcked = soak::everyValue();
        for (int k = done + 1; k <= acked + 1; ++k) {
            soak::playStep(k);
            if (k == acked) afterAcked = soak::everyValue();
        }
        afterInFlight = soak::everyValue();
        eng::Settings::getInstance().close();

        logLines.clear();
        const bool opened = eng::Settings::getInstance().open(store);
        std::vector<std::string> complaints;
        for (const std::string& line : logLines)
            if (line.find("damaged") != std::string::npos || line.find("integrity") != std::string::npos ||
                line.find("restored") != std::string::npos || line.find("not be kept") != std::string::npos)
                complaints.push_back(line);
        const std::map<std::string, std::string> found = soak::everyValue();
        const int step = eng::Settings::getInstance().getIntegerForKey(soak::STEP_KEY);
        // Every purchase the host confirmed in a written step is in the
        // record, counted: none waits on a dialog's animation.
        UserData::releaseRetired();
        const int paid = UserData::reload()->getAttrValue("pay_times");
        const int confirmed = soak::purchasesUpTo(step);
        eng::Settings::getInstance().close();
        if (paid != confirmed)
            complaints.push_back(std::to_string(confirmed) + " purchases confirmed, " + std::to_string(paid) +
                                 " in the record");

        bool good = opened && complaints.empty();
        if (good && step == acked && found == afterAcked) {
            ++inFlightLost;
        } else if (good && step == acked + 1 && found == afterInFlight) {
            ++inFlightKept;
        } else {
            ++failures;
            std::printf("cycle %d: FAILED (step %d in the store, %d finished)\n", cycle, step, acked);
            for (const std::string& line : complaints) std::printf("    log: %s\n", line.c_str());
            if (!opened) std::printf("    the store did not open\n");
            std::printf("%s", describe(found, step == acked + 1 ? afterInFlight : afterAcked).c_str());
            break;  // the model no longer matches; later cycles would only repeat the fault
        }
        written += step - done;
        for (int k = done + 1; k <= step; ++k) {
            const int kind = k % 10;
            ++(kind == 0 ? setups : kind == soak::PURCHASE_STEP ? purchases : kind == 9 ? passes : finds);
        }
        done = step;
        copyStore(store, model);  // the model goes on from what the store holds
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int run = inFlightKept + inFlightLost + failures;
    std::printf("savesoak: %d cycles of %d, %d steps written and checked (seed %u, %.1f s)\n", run, cycles, written,
                seed, seconds);
    std::printf("  of them %d round set-ups, %d finds, %d purchases, %d passes\n", setups, finds, purchases, passes);
    std::printf("  killed with the step in flight already written: %d, not yet written: %d\n", inFlightKept,
                inFlightLost);
    std::printf("  damaged, older or torn records: %d\n", failures);
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return failures == 0 ? 0 : 1;
}
