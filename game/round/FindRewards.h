#pragma once
// What finds and taps are worth in a round, and how a find is graded for
// speed: the numbers of the round's rules, without any drawing.

#include <string>

namespace FindRewards {
constexpr int RIGHT_SECONDS = 5;          // a find that counts towards a target
constexpr int WRONG_SECONDS = 8;          // a wrong tap costs this much
constexpr int CLOCK_PICTURE_SECONDS = 15;
constexpr int GOLD_PICTURE_GOLD = 5;
constexpr int TIME_ITEM_SECONDS = 30;
constexpr int LEI_FENG_SECONDS = 8;
constexpr int LEI_FENG_GOLD = 1;
// Finds closer together than these are "godlike" and "very fast".
constexpr int FAST_FIND_SECONDS = 5;
constexpr int GOOD_FIND_SECONDS = 10;

struct Reward {
    int seconds = 0;
    int gold = 0;
};

// Gold for a find that counts: one, plus the combo bonus.
inline int countedFindGold(int comboBonus) { return comboBonus + 1; }

// The numbers shown over a found picture: the counted find's seconds and
// its one gold, a clock's or a gold picture's own, and the speed gold the
// last grading handed out.
Reward shownReward(bool counted, bool clockPicture, bool goldPicture, int speedGold);

// What a tap on a picture came to, as the round model answers it: the
// screen plays this out and adds only what depends on its own clock (the
// speed grading of a counted find, and so its gold).
struct TapOutcome {
    int result = 1;               // the model's tap result code (0 right, 1 wrong, 2 won, 3 gone)
    bool counted = false;         // the find counted towards a target
    std::string thing;            // what was found: the picture's item, or what its chest held
    bool specialPicture = false;  // a special picture: it plays its own effect, not the plain found one
    bool clockPicture = false;    // the picture itself (not a chest's content) is a clock / gold
    bool goldPicture = false;
    int findSeconds = 0;          // a counted find's seconds
    int thingSeconds = 0;         // a clock's seconds
    int thingGold = 0;            // a gold picture's gold
    bool grantsKey = false;       // a chest held a key: one key, with its reward dialog
    bool wonRound = false;

    bool isRight() const { return result == 0 || result == 2; }
    bool showsFoundEffect() const { return !specialPicture && !grantsKey; }
};
// The outcome of a tap the model answered with `result` on a picture of
// item `pictureItem` (empty for none), whose chest held `chestContent`.
TapOutcome outcomeOf(int result, bool counted, const std::string& pictureItem, bool specialPicture,
                     const std::string& chestContent);

// A find graded for speed, from the combo state before it.
struct Grade {
    int comboCount = 0;
    int speedGrade = 0;  // 0 none, 1 godlike, 2 very fast
    int bonus = 0;       // extra gold: 3, 4, 5 for godlike runs, 2 for very fast
    int speedGold = 0;   // the part of the bonus recorded for the reward numbers
};
// `errorSinceFind`: a wrong tap came after the last find, which breaks the
// grading (the combo state stays as the wrong tap left it, no bonus).
Grade gradeFind(int comboCount, int speedGrade, int secondsSinceFind, bool errorSinceFind);
}  // namespace FindRewards
