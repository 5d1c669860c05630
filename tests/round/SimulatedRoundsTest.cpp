// Whole rounds played by the simulator's bot on the hand-made levels, with
// the model audited after every tap.
#include "RoundBot.h"
#include "RoundTestSupport.h"

// Plays ten pairings of level and bot with eight seeds each, 80 rounds in all, and expects each to
// be won with no problem reported by the audit.
TEST(SimulatedRounds, EveryFixtureLevelIsWonWithoutBreakingTheModel) {
    struct Case {
        std::string level;
        BotOptions bot;
    };
    BotOptions careless;
    careless.wrongChance = 0.2;
    careless.specialChance = 0.2;
    careless.itemChance = 0.1;
    const Case cases[] = {
        {"101", {}}, {"102", careless}, {"201", {}}, {"201", careless}, {"202", careless},
        {"203", {}}, {"204", careless},  {"205", {}}, {"304", careless}, {"8888", careless},
    };
    for (Case const& c : cases) {
        for (long seed = 1; seed <= 8; ++seed) {
            // Seeding before each round keeps it independent of the rounds before.
            srand48(seed);
            const RoundOutcome outcome = playRound(level(c.level), c.bot);
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(outcome.problems.empty()) << c.level << " seed " << seed << ": " << outcome.problems.front();
            EXPECT_TRUE(outcome.won) << c.level << " seed " << seed << ": " << outcome.stuckReason;
            EXPECT_GT(outcome.taps, 0);
            EXPECT_GT(outcome.picturesPlaced, 0);
        }
    }
}
