#pragma once
// A player at a person's pace: plays one round on the round model against
// the round's clock, as a new player would. A find takes 1.5-4 s depending
// on how many wanted pictures the screen shows (longer when the player must
// look along the board for one first), a wrong tap comes now and then, items
// rarely. The round's time rules are applied as the screen applies them: a
// find adds 5 s, a wrong tap takes 8 s, a clock picture adds 15 s; the
// level's conditions are checked as they run.

#include <string>

class GuanKa;

struct PacedOptions {
    double wrongChance = 0.04;    // per find: a wrong tap first
    double specialChance = 0.06;  // per find: tap a special picture on the screen first
    double itemChance = 0.01;     // per find: the eye when nothing wanted is on the screen
    float windowWidth = 800.0f;
};

struct PacedOutcome {
    bool won = false;
    int stars = 0;          // 1-3 when won
    double timeLeft = 0;    // seconds on the clock at the end
    int finds = 0;
    double secondsPlayed = 0;  // time the player spent, whatever the clock gained
    int wrongTaps = 0;
    std::string lostBy;     // "clock", "condition NAME", "stuck"
};

// Plays one round; the random source must already be seeded. Security
// (belt) rounds are not paced: they return lostBy "not paced".
PacedOutcome playPacedRound(GuanKa* level, PacedOptions const& options);
