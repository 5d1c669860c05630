// roundsim: plays rounds of the levels of a content folder with a bot and
// checks the round model after every tap.
//
//   roundsim --all [--content DIR] [--rounds N] [--seed S]
//   roundsim --level 101 [--level 102 ...] [options]
//   roundsim --all --paced [--rounds N] [--check-curve]
//
// Prints one line per level: won or stuck, taps needed, targets asked,
// pictures placed. Exits with 1 when a level was never won or the model broke
// an invariant, 2 on bad arguments or content that cannot be read.
//
// --paced plays at a person's pace against the clock instead and prints, per
// theme, the win rate, the three-star rate and the time left; --check-curve
// then exits with 1 when the difficulty curve leaves its bands.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DifficultyCurve.h"
#include "PacedPlayer.h"
#include "RoundBot.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "round/NormalFind.h"

#ifndef ROUNDSIM_DEFAULT_CONTENT
// Used when the build defines no path of its own. It is relative, so it is looked up from the
// folder the tool is started in.
#define ROUNDSIM_DEFAULT_CONTENT "content"
#endif

namespace {

struct Arguments {
    std::string content = ROUNDSIM_DEFAULT_CONTENT;
    std::vector<std::string> levels;
    bool all = false;
    int rounds = 0;  // 0: not given (3 a level, 10 for the curve check)
    long seed = 1;
    bool failOnStuck = false;
    bool verbose = false;
    bool paced = false;
    bool checkCurve = false;
    BotOptions bot;
};

void usage() {
    std::fprintf(stderr,
                 "usage: roundsim (--all | --level ID ...) [--content DIR] [--rounds N] [--seed S]\n"
                 "                [--wrong P] [--special P] [--item P] [--max-taps N] [--fail-on-stuck] [--verbose]\n"
                 "  --all            every level except gift levels (played as reward games)\n"
                 "  --wrong/--special/--item P   chance per tap (0..1) of a wrong tap, a special\n"
                 "                   picture, an item (eye, atom, Lei Feng); defaults 0.05, 0.05, 0\n"
                 "  --fail-on-stuck  also fail when any single round got stuck\n"
                 "  --paced          play at a person's pace against the clock; print the curve per theme\n"
                 "  --check-curve    with --paced: exit 1 when the difficulty curve leaves its bands\n"
                 "  --rounds N       rounds a level (default 3; 10 with --check-curve, the rounds its bands are set for)\n");
}

// Accepts the text only when strtod consumed all of it: "0.25" and "1e3" pass, "12x" fails on the
// leftover x, and an empty text fails because end never moves.
bool parseNumber(char const* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](double& out) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], out)) {
                std::fprintf(stderr, "roundsim: %s needs a number\n", arg.c_str());
                return false;
            }
            ++i;
            return true;
        };
        double number = 0;
        if (arg == "--all") {
            args.all = true;
        } else if (arg == "--content" && i + 1 < argc) {
            args.content = argv[++i];
        } else if (arg == "--level" && i + 1 < argc) {
            args.levels.push_back(argv[++i]);
        } else if (arg == "--rounds") {
            if (!value(number) || number < 1) return false;
            args.rounds = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!value(number)) return false;
            args.seed = static_cast<long>(number);
        } else if (arg == "--wrong" || arg == "--special" || arg == "--item") {
            if (!value(number) || number < 0 || number > 1) {
                std::fprintf(stderr, "roundsim: %s takes a chance between 0 and 1\n", arg.c_str());
                return false;
            }
            (arg == "--wrong" ? args.bot.wrongChance : arg == "--special" ? args.bot.specialChance
                                                                           : args.bot.itemChance) = number;
        } else if (arg == "--max-taps") {
            if (!value(number) || number < 1) return false;
            args.bot.maxTaps = static_cast<int>(number);
        } else if (arg == "--fail-on-stuck") {
            args.failOnStuck = true;
        } else if (arg == "--paced") {
            args.paced = true;
        } else if (arg == "--check-curve") {
            args.checkCurve = true;
        } else if (arg == "--verbose") {
            args.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "roundsim: unknown argument '%s'\n", arg.c_str());
            return false;
        }
    }
    // The curve's bands are rates over 10 rounds a level; 3 are too coarse
    // to hold them, so the check plays 10 unless told otherwise.
    if (args.rounds == 0) args.rounds = args.checkCurve ? 10 : 3;
    if (args.checkCurve && !args.paced) {
        std::fprintf(stderr, "roundsim: --check-curve goes with --paced\n");
        return false;
    }
    if (!args.all && args.levels.empty()) {
        std::fprintf(stderr, "roundsim: name levels with --level or play them all with --all\n");
        return false;
    }
    return true;
}

// The player record of the simulated rounds lives in a folder of its own
// that is removed at the end.
class ScratchRecord {
public:
    ScratchRecord() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/roundsim-XXXXXX";
        if (char* dir = mkdtemp(pattern)) {
            dir_ = dir;
            eng::FileUtils::getInstance().setWritablePath(dir_ + "/");
            eng::Settings::getInstance().open(dir_ + "/settings.sqlite");
        }
    }
    ~ScratchRecord() {
        // The store is closed before its folder goes, so no open database file is deleted. The
        // error_code form of remove_all reports failure without throwing out of the destructor.
        eng::Settings::getInstance().close();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

private:
    // Stays empty when no folder could be made, and then the destructor removes nothing.
    std::string dir_;
};

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        usage();
        return 2;
    }
    // Tested before the scratch folder is made and the levels load, so a mistyped --content ends
    // here with a clear message.
    if (!std::filesystem::exists(std::filesystem::path(args.content) / "db" / "guanka.table")) {
        std::fprintf(stderr, "roundsim: no level table at %s/db/guanka.table\n", args.content.c_str());
        return 2;
    }
    // The model's own developer lines would drown the report.
    if (!args.verbose) eng::setLogSink([](std::string const&) {});

    // Lives until main returns, so each return below also closes the store and deletes the folder.
    ScratchRecord record;
    eng::FileUtils::getInstance().setContentRoot(args.content);
    GuanKa::init_from_db();

    // Borrowed pointers: in the --all case the table's entries own the levels, so the table must
    // stay loaded and unchanged while rounds are played.
    std::vector<GuanKa*> levels;
    int giftLevels = 0;
    if (args.all) {
        for (auto const& [id, level] : GuanKa::dicGuanKa) {
            if (!level) continue;
            // Left out only here; a gift level named with --level is played like the others.
            if (level->is_giftmode())
                ++giftLevels;
            else
                levels.push_back(level.get());
        }
    } else {
        for (std::string const& id : args.levels) {
            GuanKa* level = GuanKa::getone(id);
            if (level == nullptr) {
                std::fprintf(stderr, "roundsim: no level '%s'\n", id.c_str());
                return 2;
            }
            levels.push_back(level);
        }
    }
    // Only --all can get here with nothing, since the other branch has added at least one level or
    // already returned.
    if (levels.empty()) {
        std::fprintf(stderr, "roundsim: the level table holds no playable level\n");
        return 2;
    }

    if (args.paced) {
        std::vector<LevelResult> results;
        long roundSeed = args.seed;
        for (GuanKa* level : levels) {
            if (level->is_anjianmode() || level->is_Pk()) continue;  // the belt and the race are not paced
            LevelResult result;
            result.id = level->id;
            // atoi gives 0 for a theme that doesn't begin with a number, so such levels share
            // theme 0.
            result.theme = std::atoi(level->theme.c_str());
            for (int r = 0; r < args.rounds; ++r) {
                // The seed runs on across levels: with --seed 1 and 3 rounds the first paced level
                // gets 1 to 3, the next 4 to 6. Skipped levels use up none.
                srand48(roundSeed++);
                // Paced rounds run on default options; --wrong, --special, --item and --max-taps
                // reach only the bot rounds further down.
                result.add(playPacedRound(level, PacedOptions{}));
            }
            if (args.verbose) std::printf("%s\n", result.line().c_str());
            results.push_back(result);
        }
        CurveReport report = summarise(results);
        std::fputs(report.table.c_str(), stdout);
        // Without --check-curve the table is only information, and the exit status is 0 whatever
        // problems the report holds.
        if (!args.checkCurve) return 0;
        for (std::string const& problem : report.problems) std::printf("curve: %s\n", problem.c_str());
        if (report.problems.empty()) std::printf("curve: within its bands\n");
        return report.problems.empty() ? 0 : 1;
    }

    int failedLevels = 0;
    int brokenRounds = 0;
    int stuckRounds = 0;
    int roundNumber = 0;
    for (GuanKa* level : levels) {
        int won = 0;
        long taps = 0;
        long asked = 0;
        long placed = 0;
        std::string firstStuck;
        std::vector<std::string> problems;
        for (int r = 0; r < args.rounds; ++r) {
            // Each round has a seed of its own, so any round can be replayed.
            srand48(args.seed + roundNumber++);
            RoundOutcome outcome = playRound(level, args.bot);
            if (outcome.won) {
                ++won;
                // Taps add up for won rounds only, while asked and placed below count every round.
                // Wins after 40 and 50 taps and a third round stuck after 200 print an average of
                // 45.0.
                taps += outcome.taps;
            } else if (firstStuck.empty()) {
                firstStuck = outcome.stuckReason;
            }
            if (outcome.stuck) ++stuckRounds;
            asked += outcome.targetsAsked;
            placed += outcome.picturesPlaced;
            if (!outcome.problems.empty()) {
                ++brokenRounds;
                // roundNumber has already moved on, hence the minus 1: in the first round with
                // --seed 1 it is 1, and 1 + 1 - 1 names seed 1. Only the round's first problem is
                // kept.
                problems.push_back("seed " + std::to_string(args.seed + roundNumber - 1) + ": " + outcome.problems.front());
            }
        }
        // Winning 2 of 3 rounds is enough for a level to pass, unless --fail-on-stuck asks for all
        // 3. One broken invariant fails it even when every round was won.
        const bool failed = won == 0 || !problems.empty() || (args.failOnStuck && won < args.rounds);
        if (failed) ++failedLevels;
        std::printf("%-6s %-8s %-9s won %d/%d  taps %5.1f  targets asked %5.1f  pictures placed %6.1f%s%s\n",
                    level->id.c_str(), level->mode.c_str(), won == args.rounds ? "won" : won > 0 ? "sometimes" : "stuck",
                    won, args.rounds, won ? static_cast<double>(taps) / won : 0.0,
                    static_cast<double>(asked) / args.rounds, static_cast<double>(placed) / args.rounds,
                    firstStuck.empty() ? "" : "  stuck: ", firstStuck.c_str());
        for (std::string const& problem : problems) std::printf("       BROKEN %s\n", problem.c_str());
    }
    std::printf("%zu levels, %d rounds: %d levels failed, %d rounds stuck, %d rounds broke an invariant\n",
                levels.size(), roundNumber, failedLevels, stuckRounds, brokenRounds);
    // The count rises only under --all, so the line never appears for named levels.
    if (giftLevels > 0) std::printf("%d gift levels not played (they are reward games, not rounds)\n", giftLevels);
    return failedLevels > 0 ? 1 : 0;
}
