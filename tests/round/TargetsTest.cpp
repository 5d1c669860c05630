// Choosing targets: the total cap, the finished category, the easy ranks,
// the theme's "must" pictures, and the number equation.
#include <map>
#include <set>

#include "RoundTestSupport.h"

namespace {

// A hand-made board: `count` pictures of each item.
void layOut(NormalFind& round, std::vector<std::pair<std::string, int>> const& pictures) {
    // A round can come out of its constructor with a board already dealt (the theme test reads
    // one), so the old pictures go first; left in place, they would upset the counts the tests
    // work from.
    clearBoard(round);
    int x = 60;
    // x carries on from one item to the next, so the pictures stand in a single row, 70 apart: the
    // first at 60, the tenth at 690, whatever item it shows.
    for (auto const& [itemId, count] : pictures)
        for (int i = 0; i < count; ++i, x += 70) put(round, itemId, x, 150);
}

std::set<std::string> askedCatys(NormalFind const& round) {
    std::set<std::string> catys;
    for (FindingOne const& slot : round.finding)
        if (slot.num > 0) catys.insert(slot.caty);
    return catys;
}

int rankOf(std::string const& caty) {
    return Item::get_names().at(caty);
}

}  // namespace

// Starts init_finding__ from a given found count and slots and checks that pictures found plus
// pictures asked stay within 10. With 6 found and cup and pen asking 1 each, 8 are covered, so the
// third slot may ask for 2 at most.
TEST(Targets, TotalCapsWhatTheSlotsAsk) {
    struct Case {
        int foundCount;
        std::vector<FindingOne> slots;
        int expectAskedAfter;  // -1: anything up to the cap
        bool expectNewSlot;
    };
    // Level 101: three kinds at once, ten pictures in all.
    const Case cases[] = {
        {9, {}, 1, true},                             // one left: a single slot for one
        {8, {}, -1, true},                            // two left
        {7, {{"cup", 3}}, 3, false},                  // already covered: nothing new
        {6, {{"cup", 1}, {"pen", 1}}, -1, true},      // one more slot, for at most 2
        {0, {{"cup", 1}, {"pen", 1}, {"box", 1}}, 3, false},  // all three slots in use
    };
    for (Case const& c : cases) {
        // Category and count are drawn at random, so each case is run over twenty seeds; the seed
        // is set before the constructor because that may draw numbers as well.
        for (long seed = 1; seed <= 20; ++seed) {
            srand48(seed);
            NormalFind round(level("101"));
            // Nine pictures of each item are more than a new slot may ask for in the cases that
            // open one, so it is the cap that holds the number down and not a short board.
            layOut(round, {{"100", 9}, {"102", 9}, {"103", 9}, {"105", 9}});
            setSlots(round, c.slots);
            round.foundCount = c.foundCount;
            round.init_finding__();
            const int asked = getFindingNum(round.finding);
            EXPECT_LE(asked + c.foundCount, 10) << "found " << c.foundCount << " seed " << seed;
            if (c.expectAskedAfter >= 0) {
                EXPECT_EQ(asked, c.expectAskedAfter) << "found " << c.foundCount;
            }
            EXPECT_EQ(round.get_newfind().empty(), !c.expectNewSlot) << "found " << c.foundCount;
            for (FindingOne const& slot : round.finding)
                if (slot.num > 0) {
                    EXPECT_LE(slot.num, static_cast<int>(round.catyNodes[slot.caty].size()));
                }
        }
    }
}

TEST(Targets, NewSlotsFillTheLowestFreeIndexAndAreReportedOnce) {
    srand48(5);
    NormalFind round(level("106"));
    layOut(round, {{"100", 4}, {"102", 4}, {"103", 4}, {"105", 4}});
    setSlots(round, {{"", 0}, {"pen", 2}, {"", 0}});
    round.init_finding__();
    EXPECT_EQ(round.get_newfind(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(round.get_newfind().empty());
    EXPECT_EQ(round.getContentsOnStart().size(), 3u);
    EXPECT_NE(round.finding[0].caty, "pen");
    EXPECT_NE(round.finding[2].caty, "pen") << "a category in use is no candidate";
}

TEST(Targets, CategoryJustFinishedSitsOutOneSelection) {
    // Apple pictures also count as fruit: apple, fruit and cup are the only
    // categories, and three kinds are asked at once.
    for (long seed = 1; seed <= 15; ++seed) {
        srand48(seed);
        NormalFind round(level("106"));
        // Two items give three categories, so with cup left out just apple and fruit remain and
        // the third slot stays empty.
        layOut(round, {{"100", 3}, {"102", 3}});
        round.finishedCatys = {"cup"};
        round.init_finding__();
        EXPECT_EQ(askedCatys(round), (std::set<std::string>{"apple", "fruit"})) << "seed " << seed;
        EXPECT_TRUE(round.finishedCatys.empty());

        // The slots are freed by hand, or apple and fruit would still hold theirs; the second
        // selection then has to find all three categories by itself.
        setSlots(round, {});
        round.init_finding__();
        EXPECT_EQ(askedCatys(round), (std::set<std::string>{"apple", "fruit", "cup"}))
            << "the next selection may ask for it again";
    }
}

TEST(Targets, EarlyLevelsUseEachEasyRankFirst) {
    // Ranks: apple/pear 0, cup 1, pen 2, fruit 3, box 4, rope 5.
    const std::vector<std::pair<std::string, int>> board = {{"100", 2}, {"101", 2}, {"102", 2}, {"103", 2},
                                                            {"105", 2}, {"110", 2}};
    std::set<int> lateRanks;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        NormalFind early(level("101"));
        layOut(early, board);
        early.init_finding__();
        std::vector<int> order = early.get_newfind();
        ASSERT_EQ(order.size(), 3u);
        // Apple and pear share rank 0, so asking for both would leave two entries in this set
        // instead of three; fruit reaches rank 3 through the apple pictures.
        std::set<int> ranks;
        for (int slot : order) {
            const int rank = rankOf(early.finding[slot].caty);
            EXPECT_LE(rank, 3) << "seed " << seed << ": " << early.finding[slot].caty;
            ranks.insert(rank);
        }
        EXPECT_EQ(ranks.size(), 3u) << "one category per easy rank";

        srand48(seed);
        NormalFind late(level("106"));
        layOut(late, board);
        late.init_finding__();
        for (std::string const& caty : askedCatys(late)) lateRanks.insert(rankOf(caty));
    }
    EXPECT_TRUE(lateRanks.count(4) || lateRanks.count(5)) << "later levels draw from every rank";
}

// The level's two biases: which difficulty rank is asked, and how many
// pictures of the category. Level 106 is borrowed with one kind at a time.
TEST(Targets, BiasesPullRankAndCountTheirWay) {
    GuanKa* borrowed = level("106");
    // Puts the level's three numbers back when the test ends, also when an ASSERT leaves it early;
    // other tests here use level 106 as well. l has to stay the first member, because the defaults
    // after it read through it.
    struct Restore {
        GuanKa* l;
        int kinds = l->targetnumber, rankBias = l->product_property_parameter,
            countBias = l->product_property_number_parameter;
        ~Restore() {
            l->targetnumber = kinds;
            l->product_property_parameter = rankBias;
            l->product_property_number_parameter = countBias;
        }
    } restore{borrowed};
    borrowed->targetnumber = 1;

    struct Case {
        int rankBias, countBias;
        char const* expect;  // "easy", "hard", "even"; "all" when every box is asked
    };
    // Rank bias 0 leans to the low ranks, 2000 to the high ones and 1000 to neither. The last row
    // raises just the count bias, so its ranks have to come out as even as in the row before.
    const Case cases[] = {
        {0, 1000, "easy"}, {2000, 1000, "hard"}, {1000, 1000, "even"}, {1000, 2000, "all"},
    };
    for (Case const& c : cases) {
        borrowed->product_property_parameter = c.rankBias;
        borrowed->product_property_number_parameter = c.countBias;
        std::map<std::string, int> asked;
        int boxesAskedAll = 0, boxesAsked = 0;
        // Seeded once per case and not per draw, so the 400 draws are one fixed sequence and the
        // bounds below give the same result on each run.
        srand48(1);
        NormalFind round(borrowed);
        // Ranks 1, 2, 4, 5: cup, pen, box, rope.
        layOut(round, {{"102", 2}, {"103", 2}, {"105", 5}, {"110", 2}});
        for (int draw = 0; draw < 400; ++draw) {
            setSlots(round, {});
            round.init_finding__();
            ASSERT_EQ(askedCatys(round).size(), 1u);
            const std::string caty = *askedCatys(round).begin();
            ++asked[caty];
            if (caty == "box") {
                ++boxesAsked;
                // Five is every box laid out, and the comparison adds 1 or 0. With five pictures
                // there is plenty of room for a count below the full number.
                boxesAskedAll += getFindingNum(round.finding) == 5;
            }
        }
        const std::string expect = c.expect;
        if (expect == "easy") {
            EXPECT_GT(asked["cup"], 3 * asked["rope"]) << "rank bias " << c.rankBias;
        } else if (expect == "hard") {
            EXPECT_GT(asked["rope"], 3 * asked["cup"]) << "rank bias " << c.rankBias;
        } else {
            for (std::string const caty : {"cup", "pen", "box", "rope"}) {
                // 400 draws over four categories make 100 each on average; the band from 61 to 139
                // leaves room for chance but not for a strong lean.
                EXPECT_GT(asked[caty], 60) << caty << " with rank bias " << c.rankBias;
                EXPECT_LT(asked[caty], 140) << caty << " with rank bias " << c.rankBias;
            }
        }
        if (expect == "all") {
            // This would also hold with no box drawn at all, 0 against 0, but the band above has
            // already asked for more than 60.
            EXPECT_EQ(boxesAskedAll, boxesAsked) << "the highest count bias asks for every box";
        } else {
            EXPECT_LT(boxesAskedAll, boxesAsked) << "count bias " << c.countBias << ": fewer boxes are asked too";
        }
    }
}

TEST(Targets, CategoriesWithoutRankAreNeverAsked) {
    for (long seed = 1; seed <= 10; ++seed) {
        srand48(seed);
        NormalFind round(level("106"));
        // Ghost has three times as many pictures as cup, so a choice that went by the board alone
        // would soon pick it. Two of the three slots stay empty.
        layOut(round, {{"104", 6}, {"102", 2}});  // "ghost" has no rank
        round.init_finding__();
        EXPECT_EQ(askedCatys(round), (std::set<std::string>{"cup"}));
    }
}

TEST(Targets, ThemeMustPicturesAreAskedFirst) {
    for (long seed = 1; seed <= 15; ++seed) {
        srand48(seed);
        NormalFind plain(level("101"));  // theme_product_parameter 0
        EXPECT_TRUE(plain.mustCatys.empty());
        EXPECT_EQ(plain.themeMustLeft, 0);

        srand48(seed);
        NormalFind themed(level("102"));  // three "must" pictures of theme 1
        EXPECT_EQ(themed.mustCatys, (std::vector<std::string>{"star"}));
        int mustPictures = 0;
        for (auto const& [id, node] : themed.nodes[0]) mustPictures += node.item->id == "120";
        EXPECT_GE(mustPictures, 3);
        EXPECT_EQ(themed.finding[0].caty, "star") << "the theme's category takes the first slot";
        EXPECT_GE(themed.finding[0].num, 1);
        // What the first slot does not ask yet stays owed: asking for 1 leaves 2, asking for 3
        // leaves 0.
        EXPECT_EQ(themed.themeMustLeft, 3 - themed.finding[0].num);
    }
}

TEST(NumberEquation, SameNumberTwiceOnlyWithTwoPictures) {
    struct Case {
        std::vector<std::pair<std::string, int>> board;  // item 20 + n shows n
        std::set<std::pair<int, int>> allowed;
    };
    // Pairs are ordered, so 5 + 7 and 7 + 5 are two outcomes. One picture of 5 cannot stand on
    // both sides, hence no 5 + 5 in the first row.
    const Case cases[] = {
        {{{"25", 1}, {"27", 1}}, {{5, 7}, {7, 5}}},
        {{{"25", 2}}, {{5, 5}}},
        {{{"25", 2}, {"27", 1}}, {{5, 5}, {5, 7}, {7, 5}}},
    };
    for (Case const& c : cases) {
        std::set<std::pair<int, int>> seen;
        for (long seed = 1; seed <= 40; ++seed) {
            srand48(seed);
            NormalFind round(level("202"));
            layOut(round, c.board);
            round.initNumberToFind__();
            const std::pair<int, int> pair{round.finding[0].num, round.finding[1].num};
            EXPECT_TRUE(c.allowed.count(pair)) << pair.first << " + " << pair.second;
            EXPECT_EQ(round.numberSum, pair.first + pair.second);
            seen.insert(pair);
        }
        // Stronger than the check in the loop: each allowed pair must also have turned up at least
        // once in the forty seeds.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST(NumberEquation, HiddenSlotsFollowKindsAndFindsLeft) {
    struct Case {
        std::string level;
        int foundCount;
        std::string slot0, slot1;
    };
    // In number levels a slot's caty holds one of these two marks instead of a category, while num
    // holds the number.
    const std::string show = NormalFind::FIND_NUMBER_VISIBILITY_SHOW;
    const std::string hidden = NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN;
    const Case cases[] = {
        {"202", 0, hidden, hidden},  // two kinds: ? + ? = s
        {"202", 5, show, hidden},    // one find left: a + ? = s
        {"203", 0, show, hidden},    // one kind
    };
    for (Case const& c : cases) {
        srand48(2);
        NormalFind round(level(c.level));
        round.foundCount = c.foundCount;
        round.initNumberToFind__();
        EXPECT_EQ(round.finding[0].caty, c.slot0) << c.level << " found " << c.foundCount;
        EXPECT_EQ(round.finding[1].caty, c.slot1) << c.level << " found " << c.foundCount;
    }
}

TEST(TargetTexts, SlotTextsAndWhatIsLeft) {
    srand48(4);
    NormalFind named(level("106"));
    setSlots(named, {{"cup", 2}, {"", 0}, {"pen", 1}});
    EXPECT_EQ(named.getContentsOnStart(), (std::vector<std::string>{"cup×2", "pen×1"}));

    NormalFind number(level("202"));
    EXPECT_EQ(number.getContentsOnStart(), (std::vector<std::string>{"找出6个答案"}));

    NormalFind security(level("204"));
    EXPECT_EQ(security.getContentsOnStart(), (std::vector<std::string>{"违禁品×4"}));

    struct Case {
        int foundCount;
        std::string left;
    };
    // The text is the cap of 10 less the pictures found: 9 found leaves 1. At 10 and at 12 the
    // same text is expected, so an overshoot does not show as -2.
    for (Case const& c : {Case{0, "10"}, Case{9, "1"}, Case{10, ""}, Case{12, ""}}) {
        named.foundCount = c.foundCount;
        EXPECT_EQ(named.getLastFindNumber(), c.left) << c.foundCount;
    }
}

TEST(RandomPicture, WeightedKeyNeverLandsOnAZeroWeight) {
    struct Case {
        std::map<std::string, int> weights;
        std::set<std::string> possible;
    };
    const Case cases[] = {
        {{}, {""}},
        {{{"hao", 0}}, {""}},
        {{{"hao", 0}, {"normal", 5}, {"special", 0}}, {"normal"}},
        {{{"hao", 1}, {"normal", 1}}, {"hao", "normal"}},
    };
    for (Case const& c : cases) {
        std::set<std::string> seen;
        // With two equal weights both keys have to show up among the fifty seeds; with a single
        // weight above zero, its neighbours before and after it in key order must not.
        for (long seed = 1; seed <= 50; ++seed) {
            srand48(seed);
            seen.insert(NormalFind::get_rand_key(c.weights));
        }
        EXPECT_EQ(seen, c.possible);
    }
}
