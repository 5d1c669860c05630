/*
 * Turns rounds that were already played into a verdict on difficulty. Outcomes are folded one at a
 * time into a level's running sums; summarise then pools the levels by theme, writes one table row
 * per theme and compares the pooled rates with the bands. Sums stay undivided until they are
 * printed or checked, so a theme's rates weigh each round equally, however many rounds a level
 * had.
 */
#include "DifficultyCurve.h"

#include <cstdio>
#include <map>

void LevelResult::add(PacedOutcome const& outcome) {
    ++rounds;
    // Averages are taken per round: 60 s with 12 finds adds 5.0. A round with no finds adds 0 but
    // still counts in the rounds that line() divides by.
    secondsPerFind += outcome.finds ? outcome.secondsPlayed / outcome.finds : 0.0;
    // Lost rounds leave here, which is why timeLeft must be divided by wins and not by rounds.
    if (!outcome.won) {
        ++lostBy[outcome.lostBy];
        return;
    }
    ++wins;
    if (outcome.stars == 3) ++threeStars;
    timeLeft += outcome.timeLeft;
}

std::string LevelResult::line() const {
    char text[200];
    std::snprintf(text, sizeof text, "%-6s theme %2d  won %3d/%-3d  three stars %3d  time left %6.1f s  %.1f s a find",
                  id.c_str(), theme, wins, rounds, threeStars, wins ? timeLeft / wins : 0.0,
                  rounds ? secondsPerFind / rounds : 0.0);
    std::string out = text;
    // The loss reasons are appended to the string, not printed into text, so their number is not
    // bound by the 200-byte buffer.
    for (auto const& [why, count] : lostBy) out += "  lost by " + why + " " + std::to_string(count);
    return out;
}

std::vector<CurveBand> const& curveBands() {
    static const std::vector<CurveBand> bands = {
        // Theme 1 is easy but not a walk-over: three stars must be missed now and then.
        {1, 0.80, 0.98, 0.00, 0.03},
        {8, 0.20, 0.55, 0.05, 0.25},
        {9, 0.25, 0.45, 0.05, 0.25},
    };
    return bands;
}

namespace {

std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100);
    return text;
}

}  // namespace

CurveReport summarise(std::vector<LevelResult> const& levels) {
    struct Theme {
        int levels = 0, rounds = 0, wins = 0, threeStars = 0;
        double timeLeft = 0, worstFail = 0;
        std::string worstLevel;
    };
    std::map<int, Theme> themes;
    CurveReport report;
    for (LevelResult const& level : levels) {
        Theme& t = themes[level.theme];
        ++t.levels;
        t.rounds += level.rounds;
        t.wins += level.wins;
        t.threeStars += level.threeStars;
        t.timeLeft += level.timeLeft;
        // The test for an empty name lets the first level in even when it fails no round, so the
        // row has a name to show. On a tie the earlier level stays.
        if (level.failRate() > t.worstFail || t.worstLevel.empty()) {
            t.worstFail = level.failRate();
            t.worstLevel = level.id;
        }
        if (level.failRate() > kMaxLevelFailRate)
            report.problems.push_back("level " + level.id + " fails " + percent(level.failRate()) + " of its rounds (at most " +
                                      percent(kMaxLevelFailRate) + ")");
    }

    report.table = "theme  levels  rounds   won  3 stars  time left  hardest level\n";
    for (auto const& [id, t] : themes) {
        char line[160];
        // The cast comes before the division; whole-number division would turn 3 wins in 4 rounds
        // into 0.
        const double won = t.rounds ? static_cast<double>(t.wins) / t.rounds : 0.0;
        const double three = t.rounds ? static_cast<double>(t.threeStars) / t.rounds : 0.0;
        std::snprintf(line, sizeof line, "%5d  %6d  %6d  %4s  %7s  %7.1f s  %s (fails %s)\n", id, t.levels, t.rounds,
                      percent(won).c_str(), percent(three).c_str(), t.wins ? t.timeLeft / t.wins : 0.0,
                      t.worstLevel.c_str(), percent(t.worstFail).c_str());
        report.table += line;
    }

    for (CurveBand const& band : curveBands()) {
        auto it = themes.find(band.theme);
        // A theme whose levels have no rounds is treated like an absent one, which also keeps the
        // divisions below from dividing by zero.
        if (it == themes.end() || it->second.rounds == 0) {
            report.problems.push_back("theme " + std::to_string(band.theme) + " has no paced level");
            continue;
        }
        const Theme& t = it->second;
        const double three = static_cast<double>(t.threeStars) / t.rounds;
        // Limits themselves are allowed. The unrounded share is compared, so 0.254 breaks a
        // ceiling of 0.25 although both print as 25%.
        const double fails = 1.0 - static_cast<double>(t.wins) / t.rounds;
        const std::string name = "theme " + std::to_string(band.theme);
        if (three < band.minThreeStars || three > band.maxThreeStars)
            report.problems.push_back(name + ": three stars in " + percent(three) + " of rounds, wanted " +
                                      percent(band.minThreeStars) + "-" + percent(band.maxThreeStars));
        if (fails < band.minFails || fails > band.maxFails)
            report.problems.push_back(name + ": fails " + percent(fails) + " of rounds, wanted " + percent(band.minFails) +
                                      "-" + percent(band.maxFails));
    }
    return report;
}
