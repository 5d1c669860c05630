#pragma once
// A bot that plays one round of a level on the round model: it taps the
// pictures that are wanted now and, with chances the caller sets, wrong
// pictures, special pictures and the round's items, reading the change
// reports after every tap as the screen does and auditing the model.

#include <string>
#include <vector>

class GuanKa;

struct BotOptions {
    double wrongChance = 0.05;    // tap a picture that is not wanted
    double specialChance = 0.05;  // tap a special picture
    double itemChance = 0.0;      // use the eye, the atom (once a round) or Lei Feng
    int maxTaps = 2000;
    // Taps in a row without a find before the round counts as stuck.
    int maxIdleTaps = 60;
    // Security rounds: bags looked at before the round counts as stuck.
    int maxBoards = 400;
    float windowWidth = 800.0f;
};

struct RoundOutcome {
    bool won = false;
    bool stuck = false;   // nothing left to find and nothing that could change it
    int taps = 0;
    int targetsAsked = 0; // target slots filled (named) or equations made (number)
    int picturesPlaced = 0;
    int boards = 0;
    std::string stuckReason;
    std::vector<std::string> problems;  // broken invariants, with the tap they followed
};

// Plays one round; the random source must already be seeded.
RoundOutcome playRound(GuanKa* level, BotOptions const& options);

// A uniform draw in [0, 1) from the game's random source.
double botChance();
