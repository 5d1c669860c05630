#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/battle/BattleWire.h"
#include "desktop/battle/PracticeOpponent.h"
#include "relay/service/BattleRecord.h"

using namespace battle;

namespace {

// What one race produced: the messages with the time of the frame that returned them, their counts
// by kind, and the first frame at which the opponent was finished, or -1 if it was not.
struct Race {
    std::vector<std::pair<std::int64_t, std::string>> sent;
    int finds = 0, wrongs = 0, stools = 0;
    std::int64_t finishedAt = -1;
};

// A race of the battle's length, looked at every frame.
Race race(Difficulty difficulty, std::uint32_t seed, std::int64_t stoolAt = -1) {
    PracticeOpponent opponent(difficulty, seed);
    Race r;
    // Steps of 16 ms, about 60 frames a second; the last one is at 62992.
    for (std::int64_t t = 0; t <= 63000; t += 16) {
        // The stool lands only if stoolAt is one of the frame times, so it must be a multiple of
        // 16, as 8000 is (500 frames). The default of -1 matches no frame.
        if (t == stoolAt) opponent.receive("55,0,1,0,0,0,0", t);
        for (const std::string& m : opponent.advance(t)) {
            r.sent.emplace_back(t, m);
            if (m == PracticeOpponent::FIND) ++r.finds;
            if (m == PracticeOpponent::WRONG) ++r.wrongs;
            if (m == PracticeOpponent::STOOL) ++r.stools;
        }
        // The check on finishedAt keeps the first such frame; later frames would otherwise
        // overwrite it.
        if (opponent.finished() && r.finishedAt < 0) r.finishedAt = t;
    }
    EXPECT_LE(opponent.score(), PracticeOpponent::FINDS_TO_WIN);
    EXPECT_GE(opponent.score(), 0);
    return r;
}

}  // namespace

TEST(PracticeOpponentTest, PlaysAtAPersonsPaceAndStopsAtNineFinds) {
    for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Race r = race(d, seed);
            ASSERT_FALSE(r.sent.empty()) << difficultyName(d) << " seed " << seed;
            // Hands off the board during the opening.
            EXPECT_GE(r.sent.front().first, PracticeOpponent::OPENING_MS);
            // What the referee would accept: no find faster than a person.
            relay::BattleRecord referee("b", "bot", "ann", 0);
            std::uint64_t seq = 0;
            for (const auto& [t, m] : r.sent) {
                if (referee.side(0).score >= PracticeOpponent::FINDS_TO_WIN) break;  // its battle is won
                WireMessage w;
                w.kind = WireKind::Game;
                w.battle = "b";
                w.sender = "bot";
                w.seq = ++seq;
                w.text = m;
                w.battleMs = t;
                EXPECT_EQ(referee.judge(0, w, t), relay::Ruling::Pass) << difficultyName(d) << " at " << t;
            }
            // The count it reports never goes past nine.
            EXPECT_LE(r.finds - r.wrongs, PracticeOpponent::FINDS_TO_WIN);
        }
    }
}

TEST(PracticeOpponentTest, HarderOpponentsFindMoreAndSendStools) {
    int finds[3] = {0, 0, 0}, stools = 0, wins = 0;
    const Difficulty all[3] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};
    for (int i = 0; i < 3; ++i) {
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            Race r = race(all[i], seed);
            // A wrong tap takes one off: 8 finds and 2 wrong taps count as 6.
            finds[i] += r.finds - r.wrongs;
            stools += r.stools;
            if (all[i] == Difficulty::Hard && r.finishedAt >= 0) ++wins;
        }
    }
    // Sums over 30 races each are compared, as a single easy race may well beat a normal one.
    EXPECT_LT(finds[0], finds[1]);
    EXPECT_LT(finds[1], finds[2]);
    EXPECT_GT(stools, 0);
    EXPECT_GT(wins, 0);  // a hard opponent sometimes wins by nine finds
}

TEST(PracticeOpponentTest, AStoolSlowsItDown) {
    int plain = 0, stooled = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // Counted over the ten seconds after the stool lands.
        for (const auto& [t, m] : race(Difficulty::Hard, seed).sent) plain += t >= 8000 && t < 18000 && m == PracticeOpponent::FIND;
        // The same seeds with and without a stool at 8000, so the stool is the only difference.
        // The loop walks a member of a temporary Race, and binding to it keeps the whole Race
        // alive until the loop ends.
        for (const auto& [t, m] : race(Difficulty::Hard, seed, 8000).sent) stooled += t >= 8000 && t < 18000 && m == PracticeOpponent::FIND;
    }
    EXPECT_LT(stooled, plain);
}

TEST(PracticeOpponentTest, SameSeedSameRace) {
    Race a = race(Difficulty::Normal, 7), b = race(Difficulty::Normal, 7);
    // Compares times as well as texts, so a message that moved by one frame would fail.
    EXPECT_EQ(a.sent, b.sent);
    EXPECT_EQ(parseDifficulty("hard"), Difficulty::Hard);
    // Names of difficulties are matched with their case.
    EXPECT_FALSE(parseDifficulty("Hard"));
}
