/*
 * Works out what a tap and a find are worth, from the arguments alone and without touching the
 * player record. outcomeOf() sorts out a tap, shownReward() adds up seconds and gold, and
 * gradeFind() rates the speed of a find; applying the results is left to the caller.
 */
#include "round/FindRewards.h"

#include "player/UserData.h"
#include "round/SpecialItems.h"

namespace FindRewards {

TapOutcome outcomeOf(int result, bool counted, const std::string& pictureItem, bool specialPicture,
                     const std::string& chestContent) {
    TapOutcome o;
    o.result = result;
    o.wonRound = result == 2;
    if (!o.isRight()) return o;
    o.counted = counted;
    // A chest stands for its content from here on, but clockPicture and goldPicture still go by
    // the tapped picture: a chest holding gold sets thingGold and leaves goldPicture false.
    o.thing = pictureItem == SpecialItems::CHEST ? chestContent : pictureItem;
    o.specialPicture = specialPicture;
    o.clockPicture = pictureItem == SpecialItems::CLOCK;
    o.goldPicture = pictureItem == SpecialItems::GOLD;
    o.findSeconds = counted ? RIGHT_SECONDS : 0;
    o.grantsKey = o.thing == UserData::KEY;
    if (!o.grantsKey) {
        o.thingSeconds = o.thing == SpecialItems::CLOCK ? CLOCK_PICTURE_SECONDS : 0;
        o.thingGold = o.thing == SpecialItems::GOLD ? GOLD_PICTURE_GOLD : 0;
    }
    return o;
}

Reward shownReward(bool counted, bool clockPicture, bool goldPicture, int speedGold) {
    Reward r;
    r.seconds = (counted ? RIGHT_SECONDS : 0) + (clockPicture ? CLOCK_PICTURE_SECONDS : 0);
    r.gold = (counted ? 1 : 0) + (goldPicture ? GOLD_PICTURE_GOLD : 0) + speedGold;
    return r;
}

Grade gradeFind(int comboCount, int speedGrade, int secondsSinceFind, bool errorSinceFind) {
    Grade g{comboCount, speedGrade, 0, 0};
    // After an error the combo and grade pass through unchanged, with no bonus.
    if (errorSinceFind) return g;
    if (secondsSinceFind < FAST_FIND_SECONDS) {
        g.comboCount = comboCount + 1;
        g.speedGrade = 1;
        // The bonus grows with the combo: an incoming comboCount of 0 gives 3, 1 gives 4, and 2 or
        // more gives 5. Only these fast finds also pay the bonus as gold.
        g.bonus = g.comboCount >= 3 ? 5 : g.comboCount == 2 ? 4 : 3;
        g.speedGold = g.bonus;
    } else if (secondsSinceFind < GOOD_FIND_SECONDS) {
        g.comboCount = 0;
        g.speedGrade = 2;
        g.bonus = 2;
    } else {
        g.comboCount = 0;
        g.speedGrade = 0;
    }
    return g;
}

}  // namespace FindRewards
