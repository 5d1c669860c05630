// The theme and item catalogues, the picture pools and the name ranks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RulesTestEnv.h"
#include "data/Item.h"
#include "data/Theme.h"

namespace {

// Checks the theme and item catalogues loaded from the fixture tables, from single cells up to the
// pools that random picks draw from. Catalogues, pools and player record are shared static state,
// so the base fixture purges the content and empties the record before each test. The pools depend
// on how far the player has got: building them takes in the themes already reached, and passing
// into a new theme adds its items to the normal pool. Pools are compared as sorted ids, random
// picks by membership or by fixing the next draw.
class ThemesItemsTest : public RulesTest {};

// Sorting makes the comparison independent of pool order. It sorts text, so "101" comes before
// "20", and it keeps duplicates, so an item pooled twice shows up.
std::vector<std::string> ids(const Item::ItemList& list) {
    std::vector<std::string> out;
    for (const Item* item : list) out.push_back(item->getid());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> normalPool() { return ids(Item::itemsInCaty[Item::CATY_NORMAL]); }

TEST_F(ThemesItemsTest, ThemesAreReadFromTheirRows) {
    EXPECT_EQ(Theme::getlist().size(), 4u);
    // The total is static, 3600 for the four fixture themes. It has to start again from zero
    // between loads, or reloading the content would count the widths twice.
    EXPECT_EQ(Theme::allwidth, 800 + 1000 + 900 + 700);

    const Theme* harbour = Theme::getone("2");
    // ASSERT stops the test here on null, before the pointer is used below.
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(harbour->getid(), "2");
    EXPECT_EQ(harbour->width, 1000);
    EXPECT_EQ(harbour->height, 480);
    EXPECT_EQ(harbour->btnColor, "blue");
    EXPECT_EQ(harbour->trafficColor, "3");
    EXPECT_EQ(harbour->ticket, "train ticket");
    EXPECT_EQ(harbour->name, "Harbour");
    EXPECT_EQ(harbour->get_bgCCPoint(), PointF(800, 0));
    EXPECT_EQ(harbour->reduce_number, "20");
    EXPECT_EQ(harbour->get_mapCCPoint(), PointF(500, 200));
    EXPECT_TRUE(harbour->is_inbigmap());

    EXPECT_FALSE(Theme::getone("1")->is_inbigmap()) << "empty cell";
    EXPECT_FALSE(Theme::getone("3")->is_inbigmap()) << "\"Show\" is not \"show\"";
    EXPECT_EQ(Theme::getone("42"), nullptr);
}

TEST_F(ThemesItemsTest, ItemFlagsFromTheirCells) {
    struct Case {
        // Number is 0 for an item that is not a number, so is_number has to be read first; 0 alone
        // does not tell the two apart.
        const char* id;
        bool isNumber;
        int number;
        bool contraband;
        bool special;
    };
    const std::vector<Case> cases = {
        {"22", false, 0, false, false},  // empty is_number
        {"20", true, 7, false, false},
        {"300", false, 0, true, false},  // is_contraband "1"
        {"301", false, 0, false, false}, // is_contraband "0"
        {"302", false, 0, true, false},  // any other text
        {"1", false, 0, false, true},    // special
        {"2", false, 0, false, true},    // hao
        {"15", false, 0, false, true},   // huai
    };
    for (const Case& c : cases) {
        const Item* item = Item::getone(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->is_number, c.isNumber) << c.id;
        EXPECT_EQ(item->number, c.number) << c.id;
        EXPECT_EQ(item->is_contraband, c.contraband) << c.id;
        EXPECT_EQ(item->isSpecial(), c.special) << c.id;
    }
    EXPECT_TRUE(Item::getone("1")->isClock());
    EXPECT_TRUE(Item::getone("2")->isGold());
    EXPECT_TRUE(Item::getone("15")->isChest());
    EXPECT_FALSE(Item::getone("100")->isChest());
    EXPECT_EQ(Item::getone("100")->getFilePath(), "Item/100.png");
    EXPECT_TRUE(Item::getone("100")->is_it("red"));
    EXPECT_FALSE(Item::getone("100")->is_it("pen"));
    EXPECT_FALSE(Item::getone("22")->is_it("")) << "an empty targets cell names nothing";
    EXPECT_EQ(Item::getone("nope"), nullptr);
}

TEST_F(ThemesItemsTest, SizesInPointsAndCells) {
    struct Case {
        const char* id;
        float w, h;
        int cw, ch;
    };
    // The figures fit a 20-point cell with parts of a cell rounded up: 41 points take 3 cells, 50
    // take 3, 19 take 1 and exactly 20 still take 1.
    for (const Case& c : std::vector<Case>{{"101", 41, 19, 3, 1}, {"100", 50, 50, 3, 3}, {"15", 20, 20, 1, 1}}) {
        const Item* item = Item::getone(c.id);
        EXPECT_FLOAT_EQ(item->getW(), c.w) << c.id;
        EXPECT_FLOAT_EQ(item->getH(), c.h) << c.id;
        EXPECT_EQ(item->getCW(), c.cw) << c.id;
        EXPECT_EQ(item->getCH(), c.ch) << c.id;
    }
}

TEST_F(ThemesItemsTest, PoolsSortItemsByCategoryAndTheme) {
    Item::init_items__();
    // Theme 1 is reached (the player starts at 101); theme 2 is not.
    EXPECT_EQ(normalPool(), (std::vector<std::string>{"100", "101", "20", "200", "21", "22", "300", "301", "302"}));
    EXPECT_EQ(ids(Item::itemsInCaty[Item::CATY_LINE]), (std::vector<std::string>{"102"}));
    // Theme 2 lists its items although the player has not reached it; only the normal pool above
    // leaves them out.
    EXPECT_EQ(ids(Item::get_Theme_Items("2")), (std::vector<std::string>{"201", "202"}));
    EXPECT_EQ(ids(Item::thememust["1"]), (std::vector<std::string>{"200"}));
    EXPECT_EQ(ids(Item::thememust["2"]), (std::vector<std::string>{"202"}));
    EXPECT_EQ(Item::numberItems.at(7)->getid(), "20") << "the first picture of a number wins";
    // The two pools overlap without either containing the other: 300 is in both, 301 only in the
    // first and 302 only in the second.
    EXPECT_EQ(ids(Item::anjianItems), (std::vector<std::string>{"300", "301"}));
    EXPECT_EQ(ids(Item::contrabandItems), (std::vector<std::string>{"300", "302"}));
}

TEST_F(ThemesItemsTest, ThemeItemsJoinTheNormalPoolWhenTheirThemeIsReached) {
    Item::init_items__();
    for (const char* id : {"101", "102", "103", "104", "105"}) user->onPass(id);
    // 106 is still a theme 1 level, so five passes must not bring in theme 2. The border is
    // crossed by the next pass.
    EXPECT_EQ(user->getAtId(), "106");
    std::vector<std::string> pool = normalPool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "201"), 0);

    user->onPass("106");  // on into theme 2
    EXPECT_EQ(user->getAtId(), "201");
    // The helper returns a copy, so the pool has to be fetched again after each change of
    // progress.
    pool = normalPool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "201"), 1);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "202"), 1);

    // The pass into theme 2 has already merged it; merging again by hand must leave a single copy
    // of each item.
    Item::merge_Item("2");
    pool = normalPool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), "201"), 1) << "a theme joins once";
}

TEST_F(ThemesItemsTest, APlayerFurtherOnStartsWithEveryReachedTheme) {
    // This writes to the store behind the record's back, so the order matters: reload the record
    // to see level 204, purge the old pools, then build them from the new progress.
    eng::Settings::getInstance().setStringForKey("AtId", "204");
    user = UserData::reload();
    Item::purge();
    Item::init_items__();
    const std::vector<std::string> pool = normalPool();
    for (const char* id : {"200", "201", "202"}) EXPECT_EQ(std::count(pool.begin(), pool.end(), id), 1) << id;
}

TEST_F(ThemesItemsTest, RandomPicksComeFromTheirPool) {
    // There is no init_items__ call in this test: the picks have to work straight after the
    // fixture's purge.
    EXPECT_EQ(Item::getRandom(Item::CATY_LINE)->getid(), "102");
    EXPECT_EQ(Item::getRandom("no_such_caty"), nullptr);
    EXPECT_EQ(Item::get_Theme_Must("2")->getid(), "202");
    EXPECT_EQ(Item::get_Theme_Item("9"), nullptr);

    // A fixed seed makes the 50 rounds repeat exactly from run to run.
    srand48(99);
    for (int i = 0; i < 50; ++i) {
        const std::string contraband = Item::getRandomContraband()->getid();
        EXPECT_TRUE(contraband == "300" || contraband == "302") << contraband;
        const std::string anjian = Item::getRandomAnjian()->getid();
        EXPECT_TRUE(anjian == "300" || anjian == "301") << anjian;
        const std::string theme = Item::get_Theme_Item("2")->getid();
        EXPECT_TRUE(theme == "201" || theme == "202") << theme;
    }

    setNextDraw(0);  // index 0 of "20" ... "30"
    EXPECT_EQ(Item::getnumber()->getid(), "20");
    // Eleven items share 2^31 draws, so index 2 begins near 390451572.4. The integer division ends
    // just below that, and the extra 1000 moves the draw clearly inside the range.
    setNextDraw((1L << 31) / 11 * 2 + 1000);  // index 2
    EXPECT_EQ(Item::getnumber()->getid(), "22");
}

TEST_F(ThemesItemsTest, TargetNamesRankByTheirRowLaterRowsWinning) {
    const auto& names = Item::get_names();
    EXPECT_EQ(names.at("cup"), 0);
    EXPECT_EQ(names.at("fish"), 1);
    EXPECT_EQ(names.at("red"), 2);
    // Tested with count because rank 0 is a real rank, held by "cup", and cannot stand for a
    // missing name.
    EXPECT_EQ(names.count("pen"), 0u);
}

}  // namespace
