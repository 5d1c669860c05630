#pragma once
// The difficulty curve of the level table, read off rounds played at a
// person's pace: per theme the win rate, the three-star rate and the time
// left, and whether they stay in the bands a new player's path needs (easy
// three stars at the start, a real chance of failing by theme 9, no level
// that fails most of its players).

#include <map>
#include <string>
#include <vector>

#include "PacedPlayer.h"

struct LevelResult {
    std::string id;
    int theme = 0;
    int rounds = 0;
    int wins = 0;
    int threeStars = 0;
    double timeLeft = 0;  // summed over won rounds
    double secondsPerFind = 0;  // summed over rounds
    std::map<std::string, int> lostBy;

    void add(PacedOutcome const& outcome);
    double failRate() const { return rounds ? 1.0 - static_cast<double>(wins) / rounds : 0.0; }
    std::string line() const;
};

struct CurveBand {
    int theme;
    double minThreeStars, maxThreeStars;
    double minFails, maxFails;
};

// The bands the shipped table is held to.
std::vector<CurveBand> const& curveBands();
// The most a single level may fail.
constexpr double kMaxLevelFailRate = 0.5;

struct CurveReport {
    std::string table;                  // one line per theme
    std::vector<std::string> problems;  // empty when the curve is within its bands
};

CurveReport summarise(std::vector<LevelResult> const& levels);
