#pragma once
// The host's own opponent for a race when no real one is at hand: it finds
// things, taps wrongly now and then and sends stools, at a person's pace. No
// drawing: the desktop host feeds its messages to the game, the load tool
// drives simulated clients with it.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace battle {

enum class Difficulty { Easy, Normal, Hard };

std::optional<Difficulty> parseDifficulty(const std::string& text);
const char* difficultyName(Difficulty difficulty);

class PracticeOpponent {
public:
    // The battle's opening (target hint and stars) keeps a person's hands
    // off the board for this long.
    static constexpr std::int64_t OPENING_MS = 4500;
    static constexpr int FINDS_TO_WIN = 9;
    static constexpr const char* FIND = "11,0,1,0,0,0,0";
    static constexpr const char* WRONG = "22,0,1,0,0,0,0";
    static constexpr const char* STOOL = "55,0,1,0,0,0,0";

    PracticeOpponent(Difficulty difficulty, std::uint32_t seed);

    // The messages this opponent sends from the last call up to `nowMs`
    // (time since the battle began), in order.
    std::vector<std::string> advance(std::int64_t nowMs);
    // A message from the player: a stool slows this opponent down for a while.
    void receive(const std::string& message, std::int64_t nowMs);

    int score() const { return score_; }
    bool finished() const { return score_ >= FINDS_TO_WIN; }

private:
    struct Pace {
        double meanGapMs;     // between two actions
        double wrongChance;   // of an action being a wrong tap
        double glueChance;    // of using the glue item once in the race
    };
    static Pace paceOf(Difficulty difficulty);
    std::int64_t nextGap();

    Pace pace_;
    std::mt19937 random_;
    std::int64_t nextActionMs_;
    std::int64_t slowedUntilMs_ = 0;
    std::optional<std::int64_t> glueAtMs_;
    int score_ = 0;
    // Times of the current run of quick finds, as the battle screen counts
    // them: three within 5 s send a stool.
    std::deque<std::int64_t> quickFinds_;
};

}  // namespace battle
