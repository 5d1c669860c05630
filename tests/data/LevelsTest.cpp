// The level catalogue: records, map stations, fixed facts, locks, the
// rating of a win, rewards and texts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "RulesTestEnv.h"
#include "data/GuanKa.h"
#include "data/T_String.h"

namespace {

// Looks up levels by id in the GuanKa catalogue and compares their fields, map stations, locks,
// ratings, gifts and texts with the values of the fixture tables. Gold, keys, stars, locks and
// passed levels are kept in `user`, which the level methods read and change, so a test sets a
// balance first or compares with one read earlier. Gift draws are made predictable by placing the
// generator just before the call. The tests without this fixture use only static functions of
// GuanKa whose answers are fixed.
class LevelsTest : public RulesTest {};

// Turns a missing id into an exception that names it, so the test fails with a clear message where
// a null pointer would crash the run.
GuanKa& level(const std::string& id) {
    GuanKa* g = GuanKa::getone(id);
    if (!g) throw std::runtime_error("fixture lacks level " + id);
    return *g;
}

// Writes each station as "kind:id" in list order, so one comparison covers kind, id and order.
std::vector<std::string> ids(const GuanKa::MapPointArray& points) {
    std::vector<std::string> out;
    for (const auto& p : points) out.push_back(p->getCaty() + ":" + p->getid());
    return out;
}

TEST_F(LevelsTest, BuildsEveryFieldFromItsColumn) {
    const GuanKa& g = level("101");
    EXPECT_EQ(g.getid(), "101");
    EXPECT_EQ(g.nextid, "102");
    EXPECT_EQ(g.caty, GuanKa::CATY_MAIN);
    EXPECT_EQ(g.mode, GuanKa::MODE_NORMAL);
    EXPECT_EQ(g.theme, "1");
    // Category to weight; here the weights add up to 1000.
    EXPECT_EQ(g.gailv, (std::map<std::string, int>{{"normal", 900}, {"theme", 100}}));
    EXPECT_EQ(g.seconds, 60);
    EXPECT_EQ(g.targetnumber, 3);
    EXPECT_EQ(g.targettotal, 10);
    EXPECT_EQ(g.wujiannumber, 80);
    // Must hold before the entries are indexed below.
    ASSERT_EQ(g.conditions.size(), 2u);
    EXPECT_EQ(g.conditions[0].name, GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS);
    // num is the count and num2 the seconds: 3 right within 5 s. A condition with a single number,
    // like the next one, leaves num2 at 0.
    EXPECT_EQ(g.conditions[0].num, 3);
    EXPECT_EQ(g.conditions[0].num2, 5);
    EXPECT_EQ(g.conditions[1].name, GuanKa::CONDITION_ERROR_LESS);
    EXPECT_EQ(g.conditions[1].num, 2);
    EXPECT_EQ(g.conditions[1].num2, 0);
    EXPECT_FLOAT_EQ(g.moveSpeed, 1.5f);
    // Indexed by stars minus one, so three stars pay starGold[2], 30 gold.
    EXPECT_EQ(std::vector<int>(g.starGold, g.starGold + 3), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(g.gift.empty());
    // Each entry is type, amount, weight: 100 gold with weight 500, then nothing with weight 300.
    EXPECT_EQ(g.randgift, (std::vector<Gift>{{"gold", 100, 500}, {"empty", 0, 300}}));
    EXPECT_EQ(g.indexNumber, "1");
    EXPECT_EQ(g.theme_product_parameter, 2);
    EXPECT_EQ(g.product_property_parameter, 4);
    EXPECT_EQ(g.product_property_number_parameter, 6);

    const GuanKa& n = level("102");
    EXPECT_EQ(n.indexNumber, "0") << "an empty level number shows as 0";
    EXPECT_EQ(n.starGold[1], 0) << "an empty star cell is no gold";
    ASSERT_EQ(n.conditions.size(), 1u);
    EXPECT_EQ(n.conditions[0].num, 30) << "right_in_seconds takes its time cell";
    EXPECT_EQ(n.conditions[0].num2, 0);
    EXPECT_TRUE(n.gailv.empty());

    EXPECT_EQ(level("103").gift, (std::map<std::string, int>{{"gold", 50}, {"key", 2}}));
}

TEST_F(LevelsTest, KindsOfLevelsAreRecognised) {
    EXPECT_TRUE(level("301").is_Line()) << "line weight exactly 1000";
    EXPECT_FALSE(level("302").is_Line());
    EXPECT_FALSE(level("101").is_Line());
    EXPECT_TRUE(level("102").is_numbermode());
    EXPECT_TRUE(level("202").is_anjianmode());
    EXPECT_TRUE(GuanKa::getpk()->is_Pk());
    // An unknown id gives null, which level() relies on.
    EXPECT_EQ(GuanKa::getone("4711"), nullptr);
}

TEST_F(LevelsTest, LaysOutStationsOfTheWorldMapAndTheLittleMap) {
    // Theme 1 is an ordinary theme: every level has a station at its x/y,
    // and only the first traffic level of a run gets one.
    const GuanKa::MapPointArray* one = GuanKa::get_mapCCPoints("1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(ids(*one), (std::vector<std::string>{"normal:101", "normal:102", "hidden:103", "gift:104", "traffic:105"}));
    EXPECT_EQ((*one)[0]->getPosition(), PointF(100, 200));
    EXPECT_EQ((*one)[4]->getPosition(), PointF(500, 110));
    // The run is listed in full: 106 belongs to it although it has no station of its own.
    EXPECT_EQ(GuanKa::get_traffics("1"), (std::vector<std::string>{"105", "106"}));

    // Theme 2 is a big-map theme: its marker, then hidden and traffic levels;
    // its ordinary levels go to the little map slots.
    const GuanKa::MapPointArray* two = GuanKa::get_mapCCPoints("2");
    ASSERT_NE(two, nullptr);
    // The marker comes first and carries the theme's id, not a level's.
    EXPECT_EQ(ids(*two), (std::vector<std::string>{"theme:2", "hidden:203", "traffic:204"}));
    EXPECT_EQ((*two)[0]->getPosition(), PointF(500, 200));
    EXPECT_EQ((*two)[1]->getPosition(), PointF(50, 60));
    const GuanKa::MapPointArray little = GuanKa::get_mapCCPoints2("2");
    EXPECT_EQ(ids(little), (std::vector<std::string>{"normal:201", "normal:202"}));
    // A little-map station takes its place from its position in the list: 201 gets slot 0 and 202
    // gets slot 1.
    EXPECT_EQ(little[0]->getPosition(), GuanKa::getConfig(0));
    EXPECT_EQ(little[1]->getPosition(), GuanKa::getConfig(1));

    // "Show" is not "show": theme 3 stays on the world map.
    ASSERT_NE(GuanKa::get_mapCCPoints("3"), nullptr);
    EXPECT_EQ(ids(*GuanKa::get_mapCCPoints("3")), (std::vector<std::string>{"normal:301", "normal:302"}));
    EXPECT_TRUE(GuanKa::get_mapCCPoints2("3").empty());

    // Themes above 10 and the battle levels are known but have no station.
    EXPECT_NE(GuanKa::getone("1101"), nullptr);
    EXPECT_NE(GuanKa::getone("9999"), nullptr);
    ASSERT_NE(GuanKa::get_mapCCPoints("11"), nullptr);
    EXPECT_EQ(ids(*GuanKa::get_mapCCPoints("11")), (std::vector<std::string>{"theme:11"})) << "only its marker";
    EXPECT_TRUE(GuanKa::get_mapCCPoints2("11").empty()) << "a big-map theme above 10 has no little-map stations";
    // The answer here is null, not an empty list, so callers must check before use.
    // get_mapCCPoints2 returns its list by value and shows "none" as empty.
    EXPECT_EQ(GuanKa::get_mapCCPoints("4"), nullptr);
    for (const auto& p : *one) {
        EXPECT_NE(p->getid(), "8888");
        EXPECT_NE(p->getid(), "9999");
    }
    EXPECT_TRUE(GuanKa::get_traffics("3").empty());
}

TEST(LittleMapSlots, TenPerPageShiftedByPagesAndDown) {
    struct Case {
        int k;
        PointF expected;
    };
    // Slot k % 10 is moved right by 800 for each full page of ten. Slot 10 is slot 0 one page on,
    // 71.95 + 800 = 871.95; slot 23 is slot 3 two pages on, 288.6 + 1600 = 1888.6.
    const std::vector<Case> cases = {
        {0, {71.95f, 220.95f}},
        {1, {204.6f, 288.9f}},
        {9, {718.95f, 220.95f}},
        {10, {871.95f, 220.95f}},
        {23, {1888.6f, 96.15f}},
    };
    for (const Case& c : cases) {
        const PointF p = GuanKa::getConfig(c.k);
        // The coordinates are float sums, so the comparison allows for a rounding difference in
        // the last places.
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.k;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.k;
    }
}

TEST(FixedFacts, HeadsTailsStopsAndHiddenDoors) {
    EXPECT_TRUE(GuanKa::isHead("101"));
    EXPECT_TRUE(GuanKa::isHead("654"));
    EXPECT_FALSE(GuanKa::isHead("107"));
    EXPECT_TRUE(GuanKa::isTail("107"));
    EXPECT_TRUE(GuanKa::isTail("712"));
    EXPECT_FALSE(GuanKa::isTail("101"));

    EXPECT_EQ(GuanKa::get_hide(), (std::vector<std::string>{"126", "216", "345", "445", "591", "686"}));
    // The sizes are asserted because the lines below index into both lists.
    ASSERT_EQ(GuanKa::get_hide_room_point().size(), 6u);
    ASSERT_EQ(GuanKa::get_hide_door_point().size(), 6u);
    EXPECT_EQ(GuanKa::get_hide_room_point()[3], PointF(-21, 53));
    EXPECT_EQ(GuanKa::get_hide_door_point()[2], PointF(70, -20));

    struct Door {
        const char* door;
        PointF label;
    };
    // Doors "1" to "4" have a label place; another name, or an empty one, gives (0, 0).
    for (const Door& d : std::vector<Door>{{"1", {215.8f, 65}}, {"2", {144.1f, 48}}, {"3", {161.7f, 40}},
                                           {"4", {65, 65}}, {"5", {0, 0}}, {"", {0, 0}}})
        EXPECT_EQ(GuanKa::get_hide_door_needKey_point(d.door), d.label) << d.door;
}

TEST_F(LevelsTest, DoorPicturesAndTrafficStopsByLevelId) {
    struct Case {
        const char* id;
        const char* door;
        bool stop;
    };
    // Several levels share a picture, 126 and 216 both show door "1". A stop has no door, and 101
    // is neither.
    const std::vector<Case> cases = {{"126", "1", false}, {"216", "1", false}, {"345", "2", false},
                                     {"445", "2", false}, {"591", "3", false}, {"686", "4", false},
                                     {"150", "", true},   {"713", "", true},   {"101", "", false}};
    for (const Case& c : cases) {
        // The row holds nothing but the id, so both answers are shown to depend on the id alone,
        // and the level need not be in the fixture tables.
        GuanKa g(T_Txt_DB::Row{{"id", c.id}});
        EXPECT_EQ(g.get_hide_door(), c.door) << c.id;
        EXPECT_EQ(g.is_jiaotong(), c.stop) << c.id;
    }
}

TEST_F(LevelsTest, LocksHaveOppositeSensesAndUnlockingPays) {
    GuanKa& hidden = level("103");  // needKey 5
    GuanKa& main = level("102");    // needGold 200
    EXPECT_TRUE(hidden.islocked()) << "a hidden level starts locked";
    EXPECT_FALSE(main.islocked()) << "a main level starts open";

    // 7 keys less the price of 5 leaves the 2 checked below.
    user->setAttrValue(UserData::KEY, 7);
    hidden.unlock();
    EXPECT_FALSE(hidden.islocked());
    // The stored value 1 means "unlocked" for a hidden level but "locked" for a main level, as
    // lock_102 shows below. With nothing stored, a hidden level is therefore closed and a main
    // level open. Code that reads lock_ values directly has to know the kind of level.
    EXPECT_EQ(user->getAttrValue("lock_103"), 1);
    EXPECT_EQ(user->getAttrValue(UserData::KEY), 2);
    hidden.lock();
    EXPECT_TRUE(hidden.islocked());

    main.lock();
    EXPECT_TRUE(main.islocked());
    EXPECT_EQ(user->getAttrValue("lock_102"), 1);
    // Less than the price of 200, yet unlock() still opens the level. It does not refuse a short
    // balance, so a caller that wants a refusal has to check beforehand.
    user->setAttrValue(UserData::GOLD, 150);
    main.unlock();
    EXPECT_FALSE(main.islocked());
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 0) << "the price is taken, down to 0 at most";
}

TEST_F(LevelsTest, StarsFollowTheShareOfTimeLeft) {
    struct Case {
        const char* id;
        int left;
        int stars;
    };
    // A share of at least 0.8 gives three stars, at least 0.5 two, and anything lower one, even
    // with no time left. 47 of 60 is about 0.78 and gives two; 31 of 40 is 0.775 and also gives
    // two.
    const std::vector<Case> cases = {
        {"101", 60, 3}, {"101", 48, 3},  // exactly 0.8 of 60
        {"101", 47, 2}, {"101", 30, 2},  // exactly 0.5
        {"101", 29, 1}, {"101", 0, 1},
        {"103", 32, 3},                  // 0.8 of 40: (float) 0.8 compared as a double
        {"103", 31, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(level(c.id).starsFor(c.left), c.stars) << c.id << " left " << c.left;
}

TEST_F(LevelsTest, AWinRecordsStarsAndPaysTheirGold) {
    const int gold = user->getAttrValue(UserData::GOLD);
    // The argument is the seconds left: 48 of 60 is 0.8, so three stars and starGold[2], 30 gold.
    auto result = level("101").getStar_And_Gold_N_onWin(48);
    EXPECT_EQ(result, (std::map<std::string, int>{{"star", 3}, {"gold", 30}}));
    EXPECT_EQ(user->getGuankaStar("101"), 3);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), gold + 30);
    EXPECT_FALSE(user->isPassed("101")) << "a main level is passed on the map, not here";

    // 25 of 50 s is exactly half, so two stars. The star cell for two is empty, so the win pays 0
    // and the balance stays as it was.
    result = level("102").getStar_And_Gold_N_onWin(25);
    EXPECT_EQ(result, (std::map<std::string, int>{{"star", 2}, {"gold", 0}}));
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), gold + 30);

    // One second left still counts as a win, with one star.
    level("103").getStar_And_Gold_N_onWin(1);
    EXPECT_TRUE(user->isPassed("103")) << "a hidden level is passed by its win";
}

TEST_F(LevelsTest, FixedGiftIsAlwaysPaid) {
    // Names one type of the fixed gift, or an empty string when the level has none.
    EXPECT_EQ(level("103").getMustGiftType(), "gold");
    EXPECT_EQ(level("101").getMustGiftType(), "");
    user->setAttrValue(UserData::KEY, 1);
    user->setAttrValue(UserData::GOLD, 10);
    // Passing true holds back a random gift, as the next test shows, but not a fixed one: gold
    // goes from 10 to 60 and keys from 1 to 3. Fixed gifts are reported with weight 0.
    const std::vector<Gift> gifts = level("103").get_Gift_OnWin(true);
    EXPECT_EQ(gifts, (std::vector<Gift>{{"gold", 50, 0}, {"key", 2, 0}}));
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 60);
    EXPECT_EQ(user->getAttrValue(UserData::KEY), 3);
}

// Sets the generator so that the next irand(range) gives `a`.
void nextDrawGives(int a, int range) {
    // Aims at the middle of the slot, so that rounding cannot tip the draw into a neighbour. For a
    // = 499 and range 1000 this is 0.4995 of 2^31, about 1072668082, and scaled back to 1000 it
    // gives 499.5, cut to 499.
    setNextDraw(static_cast<long>((static_cast<double>(a) + 0.5) / range * 2147483648.0));
}

TEST_F(LevelsTest, RandomGiftDrawsWalkTheWeights) {
    // Level 101: gold 100 (weight 500), empty (300); 200 of 1000 left over.
    struct Case {
        int draw;
        bool noGrant;
        std::vector<Gift> result;
        int goldAdded;
    };
    // The draws sit on both sides of each boundary: 0 to 499 is gold, 500 to 799 the empty entry,
    // 800 to 999 the weight left over. The last two both come back as an empty list.
    const std::vector<Case> cases = {
        {0, false, {{"gold", 100, 500}}, 100},
        {499, false, {{"gold", 100, 500}}, 100},
        {499, true, {{"gold", 100, 500}}, 0},  // asked without granting
        {500, false, {}, 0},                   // the "empty" entry
        {799, false, {}, 0},
        {800, false, {}, 0},                   // beyond the total weight
        {999, false, {}, 0},
    };
    for (const Case& c : cases) {
        // Read again for every case, because the gold paid by earlier cases stays in the balance.
        const int gold = user->getAttrValue(UserData::GOLD);
        // Has to come directly before the gift call, since any draw in between would use up the
        // prepared value.
        nextDrawGives(c.draw, 1000);
        EXPECT_EQ(level("101").get_Gift_OnWin(c.noGrant), c.result) << "draw " << c.draw;
        EXPECT_EQ(user->getAttrValue(UserData::GOLD) - gold, c.goldAdded) << "draw " << c.draw;
    }
    EXPECT_EQ(user->getAttrValue("firsttwotimegift"), 0) << "only gift levels count their draws";
}

TEST_F(LevelsTest, GiftLevelsFavourTheTopOfTheTableOnTheFirstTwoDraws) {
    // A gift level uses a table of its own, while any other kind, like 101 below, hands back its
    // randgift column.
    const std::vector<Gift> table = level("104").getRewardGuanKaConfig();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table.front(), (Gift{"gold", 666, 10}));
    EXPECT_EQ(table.back(), (Gift{"life", 3, 12}));
    EXPECT_EQ(level("101").getRewardGuanKaConfig(), level("101").randgift);

    // A seed whose first two draws of 0..99 are high (life 3) then low (gold 666).
    long seed = 0;
    // Stops at the first seed that fits. About 12% of first draws and 10% of second draws qualify,
    // so roughly one seed in 83 does, far within the limit.
    for (long s = 1; s < 200000 && !seed; ++s) {
        srand48(s);
        // The declarations are evaluated from left to right, so `a` is the first draw and `b` the
        // second.
        const int a = T_String::irand(100), b = T_String::irand(100);
        // Weight 10 at the front of the table covers draws 0 to 9, and weight 12 at its end covers
        // 88 to 99.
        if (a >= 88 && b < 10) seed = s;
    }
    ASSERT_NE(seed, 0);

    const std::vector<Gift> smaller = {{"gold", 666, 10}};
    const std::vector<Gift> single = {{"life", 3, 12}};
    for (int call = 1; call <= 3; ++call) {
        // The same seed before each call gives the same pair of draws, so only the stored counter
        // can change the result. Calls 1 and 2 take the lower of the two draws, which is gold 666;
        // call 3 takes the first alone, which is life 3.
        srand48(seed);
        EXPECT_EQ(level("104").get_Gift_OnWin(false), call <= 2 ? smaller : single) << "draw " << call;
        EXPECT_EQ(user->getAttrValue("firsttwotimegift"), call);
    }
}

TEST_F(LevelsTest, TitlesAndConditionTexts) {
    // Ordinary titles are built from indexNumber, while hidden and traffic levels have a fixed
    // title.
    EXPECT_EQ(level("101").get_Ret_Title(), "Level 1");
    EXPECT_EQ(level("102").get_Ret_Title(), "Level 0");
    EXPECT_EQ(level("103").get_Ret_Title(), "Hidden room");
    EXPECT_EQ(level("105").get_Ret_Title(), "On the road");

    // The first line is the level's goal, made from its mode, total and seconds. The conditions
    // follow in table order, so their numbers start at 2; a level without conditions, like 202
    // below, has the goal alone.
    EXPECT_EQ(level("101").getContionDesc(),
              (std::vector<std::string>{"1. Find 10 things in 60 s", "2. 3 right within 5 s", "3. fewer than 2 mistakes"}));
    EXPECT_EQ(level("102").getContionDesc(),
              (std::vector<std::string>{"1. Make 4 sums in 50 s", "2. a sum within 30 s"}));
    EXPECT_EQ(level("202").getContionDesc(), (std::vector<std::string>{"1. Stop 6 bags in 30 s"}));

    // The mode chooses the wording: the same condition reads "a sum within 30 s" on the number
    // level 102 above.
    EXPECT_EQ((FindCondition{GuanKa::CONDITION_RIGHT_IN_SECONDS, 7, 0}).get_desc(GuanKa::MODE_NORMAL),
              "a right find within 7 s");
    EXPECT_EQ((FindCondition{GuanKa::CONDITION_USE_DAOJU, 2, 0}).get_desc(GuanKa::MODE_NUMBER), "use 2 items");
}

TEST_F(LevelsTest, GuideWordsByLevelInTableOrder) {
    using Line = GuidWords::Line;
    EXPECT_EQ(GuidWords::getWords("101"), (std::vector<Line>{{"girl", "hello"}, {"boy", "hi"}}));
    EXPECT_EQ(GuidWords::getWords("102"), (std::vector<Line>{{"girl", "go on"}}));
    // An id without lines gives an empty list, so callers can loop over the result unchecked.
    EXPECT_TRUE(GuidWords::getWords("999").empty());
}

TEST_F(LevelsTest, AThemeIsPassedWhenEveryLittleMapLevelIs) {
    // A theme without little-map levels counts as not passed, although "every level passed" would
    // hold for an empty list.
    EXPECT_FALSE(GuanKa::theme_Is_Passed("1")) << "no little map";
    EXPECT_FALSE(GuanKa::theme_Is_Passed("2"));
    user->onPass("201");
    EXPECT_FALSE(GuanKa::theme_Is_Passed("2"));
    user->onPass("202");
    // 201 and 202 are enough: the hidden level 203 and the traffic level 204 of this theme have
    // not been passed here and are not asked for.
    EXPECT_TRUE(GuanKa::theme_Is_Passed("2"));
}

}  // namespace
