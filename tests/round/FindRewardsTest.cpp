// What a find is worth and how it is graded for speed, without a screen.

#include <gtest/gtest.h>

#include "round/FindRewards.h"

namespace {

// Pins the reward rules with two tables: the seconds and gold shown over a picture, and the speed
// grade a find earns from the time since the one before. The two meet in the gold for speed, which
// the grading returns as speedGold and shownReward takes as its last argument.
TEST(FindRewardsTest, TheNumbersShownOverAFoundPicture) {
    struct Case {
        const char* what;
        bool counted, clock, gold;
        int speedGold;
        int seconds, coins;
    };
    // The parts add up: a clock that also counts shows 15 + 5 = 20 seconds, and a godlike counted
    // find shows 1 + 4 = 5 coins.
    for (const Case& c : {Case{"a counted find", true, false, false, 0, 5, 1},
                          Case{"a counted godlike find", true, false, false, 4, 5, 5},
                          Case{"a clock picture", false, true, false, 0, 15, 0},
                          Case{"a gold picture", false, false, true, 0, 0, 5},
                          Case{"a clock that also counts", true, true, false, 0, 20, 1}}) {
        SCOPED_TRACE(c.what);
        FindRewards::Reward r = FindRewards::shownReward(c.counted, c.clock, c.gold, c.speedGold);
        EXPECT_EQ(r.seconds, c.seconds);
        EXPECT_EQ(r.gold, c.coins);
    }
}

TEST(FindRewardsTest, FindsAreGradedByTheSecondsSinceTheLastOne) {
    struct Case {
        int comboBefore, seconds;
        bool error;
        int combo, grade, bonus, speedGold;
    };
    // The limits are sharp: 4 seconds still extend the run, 5 end it but keep a bonus of 2, and 10
    // earn nothing. The bonus grows 3, 4, 5 with the run and then stays at 5.
    for (const Case& c : {Case{0, 0, false, 1, 1, 3, 3},    // godlike
                          Case{1, 4, false, 2, 1, 4, 4},    // a run of two
                          Case{2, 4, false, 3, 1, 5, 5},    // three and more
                          Case{7, 1, false, 8, 1, 5, 5},
                          Case{3, 5, false, 0, 2, 2, 0},    // very fast ends the run
                          Case{3, 9, false, 0, 2, 2, 0},
                          Case{3, 10, false, 0, 0, 0, 0},   // slow
                          Case{0, 1, true, 0, 0, 0, 0}}) {  // a wrong tap since: no grading
        SCOPED_TRACE(testing::Message() << "combo " << c.comboBefore << ", " << c.seconds << " s, error " << c.error);
        FindRewards::Grade g = FindRewards::gradeFind(c.comboBefore, c.error ? 0 : 1, c.seconds, c.error);
        EXPECT_EQ(g.comboCount, c.combo);
        EXPECT_EQ(g.speedGrade, c.grade);
        EXPECT_EQ(g.bonus, c.bonus);
        EXPECT_EQ(g.speedGold, c.speedGold);
        EXPECT_EQ(FindRewards::countedFindGold(g.bonus), g.bonus + 1);
    }
}

}  // namespace
