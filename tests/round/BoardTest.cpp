// Building the board: the grid, the five placement passes, footprints, the
// lean of the pictures and the security bags.
#include <cmath>
#include <set>

#include "RoundAudit.h"
#include "RoundTestSupport.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

TEST(Cells, SetsAndClipsRuns) {
    Cells cells;
    cells.init(10);
    EXPECT_EQ(cells.size(), 10);
    // The arguments are value, start and length, the length being one when left out. A run of 5
    // from 8 would cover 8 to 12, of which only 8 and 9 exist.
    cells.setCellAt(true, 8, 5);  // runs past the end: clipped
    cells.setCellAt(true, 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cells.getCellAt(i), i == 2 || i == 8 || i == 9) << i;
    EXPECT_TRUE(cells.getCellAt(10)) << "outside the grid reads as taken";
    cells.clear();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(cells.getCellAt(i));
    // A second init replaces the grid, here by a smaller one with its cells free.
    cells.init(3);
    EXPECT_EQ(cells.size(), 3);
    EXPECT_FALSE(cells.getCellAt(2));
}

// The functions get a bare pointer without a length, so every case supplies three slots.
TEST(FindingSlots, SumsCountsAndFreeSlot) {
    struct Case {
        std::vector<FindingOne> slots;
        int sum, inUse, firstFree;
        bool hasCup;
    };
    const Case cases[] = {
        {{{"", 0}, {"", 0}, {"", 0}}, 0, 0, 0, false},
        {{{"cup", 2}, {"pen", -1}, {"box", 3}}, 5, 2, 1, true},
        {{{"pen", 1}, {"box", 1}, {"cup", 4}}, 6, 3, -1, true},
        {{{"cup", 0}, {"pen", 1}, {"", 0}}, 1, 1, 0, false},  // a free slot keeps no category
    };
    // In the second case the slot with -1 counts as free: the sum is 2 + 3 = 5, two slots are in
    // use and the first free one is 1. With no free slot the index is -1, as in the third case.
    for (Case const& c : cases) {
        EXPECT_EQ(getFindingNum(c.slots.data()), c.sum);
        EXPECT_EQ(getFindingCatyNum(c.slots.data()), c.inUse);
        EXPECT_EQ(getEmptyK_inFinding(c.slots.data()), c.firstFree);
        EXPECT_EQ(isCatyInFinding("cup", c.slots.data()), c.hasCup);
    }
}

TEST(Board, SizeFollowsModeAndPicturesAsked) {
    struct Case {
        std::string level;
        float width, height;
        int cols, rows;
    };
    // A cell is 20 points wide and high, and a part of a cell is cut off: 800 / 20 gives 40
    // columns, 350 / 20 gives 17 rows with 10 points left over, and 330 / 20 gives 16.
    const Case cases[] = {
        {"101", 800, 350, 40, 17},   // 22 pictures: one screen
        {"102", 1600, 350, 80, 17},  // 44
        {"303", 3200, 350, 160, 17},
        {"304", 6400, 350, 320, 17},
        {"204", 520, 330, 26, 16},  // security bag
    };
    for (Case const& c : cases) {
        // The seed has to come before the constructor, which already fills ordinary boards. Bags
        // are made only by getNodes, so that call is needed for level 204.
        srand48(1);
        NormalFind round(level(c.level));
        round.getNodes(0);
        EXPECT_EQ(round.width, c.width) << c.level;
        EXPECT_EQ(round.height, c.height) << c.level;
        EXPECT_EQ(round.cols, c.cols) << c.level;
        EXPECT_EQ(round.rows, c.rows) << c.level;
    }
}

// Many seeded boards of every kind: every picture on cells of its own,
// inside the edges, indexed exactly, ids given in placement order.
TEST(Board, FilledBoardsKeepEveryPictureInItsOwnPlace) {
    for (std::string const id : {"101", "102", "201", "202", "205", "304", "204"}) {
        for (long seed = 1; seed <= 25; ++seed) {
            srand48(seed);
            NormalFind round(level(id));
            round.getNodes(0);
            const std::vector<std::string> problems = auditRound(round);
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << id << " seed " << seed << ": " << problems.front();

            // The counter is not reset between layers, so the ids have to run 0, 1, 2 and so on
            // through the whole round without a gap.
            int expectedId = 0;
            std::size_t pictures = 0;
            for (auto const& [layer, board] : round.nodes) {
                for (auto const& [pictureId, node] : board) {
                    EXPECT_EQ(pictureId, expectedId++) << "ids follow placement order";
                    EXPECT_TRUE(node.alive);
                }
                pictures += board.size();
            }
            EXPECT_GT(pictures, 0u) << id;
            // Reading the list also empties it, so the count must be checked on the first call and
            // the emptiness on the second.
            EXPECT_EQ(round.get_preloadimg().size(), pictures) << "one file per placed picture";
            EXPECT_TRUE(round.get_preloadimg().empty()) << "the list is handed out once";
        }
    }
}

TEST(Board, FootprintPastAnEdgeOrOntoTakenCellsIsRefused) {
    srand48(3);
    NormalFind round(level("101"));  // 40 x 17 cells, 800 x 350 points
    struct Case {
        int cell, w, h;
        bool fits;
        char const* why;
    };
    // A cell number is row * 40 + column. Cell 142 is row 3, column 22. A 60 x 60 picture at 100
    // covers rows 2 to 4 and columns 20 to 22 and so hits it; at 103 it starts in column 23 and
    // passes.
    const Case cases[] = {
        {38, 40, 40, true, "last two columns"},
        {39, 40, 40, false, "one column short at the right edge"},
        {39, 20, 20, true, "a single cell at the right edge"},
        {15 * 40, 40, 40, true, "rows 15 and 16: the bottom of the grid"},
        {15 * 40, 40, 50, false, "rows 15 to 17: past the grid"},
        {14 * 40, 40, 50, true, "row 14: 280 + 50 <= 350"},
        {16 * 40 + 5, 20, 20, true, "the last row"},
        {16 * 40 + 5, 20, 21, false, "a second row past the grid"},
        {40 * 3 + 39, 40, 20, false, "would wrap into the next row"},
        {100, 60, 60, false, "overlaps the taken cell 142"},
        {103, 60, 60, true, "right of the taken cell"},
    };
    for (Case const& c : cases) {
        // Every case gets a fresh grid with one taken cell, so a count of 1 after a refusal shows
        // that no cell was marked before the fit was known.
        Cells cells;
        cells.init(round.rows * round.cols);
        cells.setCellAt(true, 142);
        FindNode node(0, 0, item("102"));
        node.boxW = c.w;
        node.boxH = c.h;
        EXPECT_EQ(round.tryPutBox(cells, c.cell, &node), c.fits) << c.why;
        if (!c.fits) {
            int taken = 0;
            for (int i = 0; i < cells.size(); ++i) taken += cells.getCellAt(i);
            EXPECT_EQ(taken, 1) << c.why << ": a refused picture takes no cell";
        }
    }
}

TEST(Board, CentreIsShiftedAndYTurnedUpwards) {
    struct Case {
        std::string level;
        int cell, w, h;
        int x, y;
    };
    // x is the left edge plus half the width plus 20; y is the board height less the centre's
    // distance from the top, then less 40, or plus 20 for bags. Cell 83 is row 2, column 3: with a
    // 41 x 60 box, x = 60 + 20 + 20 = 100, the half of 41 being cut to 20, and y = 350 - 70 - 40 =
    // 240.
    const Case cases[] = {
        {"101", 0, 60, 40, 50, 350 - 20 - 40},            // top-left corner
        {"101", 40 * 2 + 3, 41, 60, 60 + 20 + 20, 350 - 70 - 40},
        {"204", 0, 60, 60, 50, 330 - 30 + 20},            // bags: y + 20
        {"204", 26 * 5, 80, 60, 60, 330 - 130 + 20},
    };
    for (Case const& c : cases) {
        srand48(1);
        NormalFind round(level(c.level));
        round.getNodes(0);
        Cells cells;
        cells.init(round.rows * round.cols);
        FindNode node(0, 0, item("102"));
        node.boxW = c.w;
        node.boxH = c.h;
        ASSERT_TRUE(round.tryPutBox(cells, c.cell, &node));
        EXPECT_EQ(node.x, c.x) << c.level << " cell " << c.cell;
        EXPECT_EQ(node.y, c.y) << c.level << " cell " << c.cell;
        // The cells under the whole footprint are taken, and only those.
        const int cw = (c.w + 19) / 20, ch = (c.h + 19) / 20;
        // Cells are counted rounded up, so the 41 x 60 box takes 3 columns and 3 rows, nine cells
        // in all.
        int taken = 0;
        for (int i = 0; i < cells.size(); ++i) taken += cells.getCellAt(i);
        EXPECT_EQ(taken, cw * ch);
        // The bottom right cell of the footprint, for cell 83 that is 83 + 2 * 40 + 2 = 165.
        // Together with the count it shows that the block lies where it should.
        EXPECT_TRUE(cells.getCellAt(c.cell + (ch - 1) * round.cols + cw - 1));
    }
}

// Every picture leans by -15 ... +15 degrees off upright or a quarter turn;
// "3", "17" and "18" never turn.
TEST(Board, EveryPictureLeansExceptTheUprightOnes) {
    std::set<int> leans;
    int turned = 0;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        NormalFind round(level("102"));
        for (auto const& [id, node] : round.nodes[0]) {
            const int w = static_cast<int>(node.item->getW()), h = static_cast<int>(node.item->getH());
            if (FindNode::isNeverRotated(node.item)) {
                EXPECT_EQ(node.rotation, 0.0f) << "item " << node.item->id;
                continue;
            }
            // A quarter turn is recognised by the swapped sides of the box. A square picture gives
            // no such sign and is held to a lean off upright.
            const bool isTurned = w != h && node.boxW == h && node.boxH == w;
            float base = 0.0f;
            if (isTurned) {
                ++turned;
                // The turned ranges are 75 to 105 and 255 to 285, so 180 parts them. A rotation of
                // 262 belongs to 270 and leans by -8.
                base = node.rotation > 180.0f ? 270.0f : 90.0f;
            }
            const float lean = node.rotation - base;
            EXPECT_GE(lean, -15.0f) << "item " << node.item->id << " rotation " << node.rotation;
            EXPECT_LE(lean, 15.0f) << "item " << node.item->id << " rotation " << node.rotation;
            EXPECT_EQ(lean, std::floor(lean)) << "whole degrees";
            leans.insert(static_cast<int>(lean));
        }
    }
    // Guards the loop above: if no picture were turned, its quarter-turn branch would go untested.
    EXPECT_GT(turned, 0) << "some pictures only fit turned";
    EXPECT_TRUE(leans.count(-15) && leans.count(15) && leans.count(0)) << "the whole lean range is used";
}

TEST(Board, SetRotationByItemAndTurn) {
    struct Case {
        std::string itemId;
        bool turned;
        float startRotation;
        std::set<float> bases;  // empty: stays at the start rotation
    };
    const Case cases[] = {
        {"102", false, 0, {0}},
        {"102", true, 0, {90, 270}},
        {"3", true, 33, {}},
        {"17", false, 33, {}},
        {"18", true, 33, {}},
    };
    for (Case const& c : cases) {
        std::set<float> seen;
        for (long seed = 1; seed <= 60; ++seed) {
            srand48(seed);
            FindNode node(0, 0, item(c.itemId));
            // For the items that never turn the start is 33, which lies outside the lean around 0,
            // so a reset to upright would be noticed as well as a turn.
            node.rotation = c.startRotation;
            node.setRotation(c.turned);
            if (c.bases.empty()) {
                EXPECT_EQ(node.rotation, c.startRotation) << c.itemId;
                continue;
            }
            // The bases are more than 30 degrees apart, so at most one is within 15. If none is,
            // the first stays and the next check fails.
            float base = *c.bases.begin();
            for (float b : c.bases)
                if (std::fabs(node.rotation - b) <= 15.0f) base = b;
            EXPECT_LE(std::fabs(node.rotation - base), 15.0f) << c.itemId << " " << node.rotation;
            seen.insert(base);
        }
        if (!c.bases.empty()) {
            // Over 60 seeds each allowed base has to turn up, so a turn that went only one way
            // would fail here.
            EXPECT_EQ(seen, c.bases) << c.itemId << ": both quarter turns occur";
        }
    }
}

TEST(SecurityBoards, BuiltOnDemandWithAtMostOneContrabandEach) {
    int withOne = 0;
    for (long seed = 1; seed <= 10; ++seed) {
        srand48(seed);
        NormalFind round(level("204"));
        EXPECT_TRUE(round.nodes.empty()) << "no bag before the view asks";
        EXPECT_EQ(round.finding[0].num, 4);
        EXPECT_EQ(round.finding[0].caty, "违禁品");

        round.getNodes(0);
        EXPECT_EQ(round.nodes.size(), 10u) << "the first request makes ten bags";
        // Asking for bag 12 adds that bag and does not fill the gap before it, which is why the
        // size grows by one.
        round.getNodes(12);
        EXPECT_EQ(round.nodes.size(), 11u) << "a later bag comes alone";
        EXPECT_TRUE(round.nodes.count(12));
        for (auto const& [layer, bag] : round.nodes) {
            int contraband = 0;
            for (auto const& [id, node] : bag) {
                contraband += node.item->is_contraband;
                EXPECT_EQ(node.layer, layer);
            }
            // A bag may hold none at all, so withOne is summed over all seeds to prove that
            // contraband does occur.
            EXPECT_LE(contraband, 1) << "seed " << seed << " bag " << layer;
            withOne += contraband;
        }
        EXPECT_TRUE(round.catyNodes.empty() && round.numberNodes.empty()) << "bags index nothing";
    }
    EXPECT_GT(withOne, 0);
}

TEST(RoundStart, CountsTheAttemptOfAnUnpassedLevel) {
    UserData* user = UserData::sharedUserData();
    // The user data is shared by the whole program, so the test sets both values itself and does
    // not rely on what earlier tests left.
    user->setAttrValue("lastday", 0);
    user->setAttrValue("lasttimes", 4);
    // The day is the number of whole 86400-second days, so the 5 extra seconds vanish and lastday
    // becomes 20000.
    PlayerClock::setSource([] { return 86400LL * 20000 + 5; });
    UserData::is_atom = true;
    {
        NormalFind first(level("106"));
        EXPECT_FALSE(UserData::is_atom) << "a new round forgets the atom choice";
    }
    EXPECT_EQ(user->getAttrValue("lastday"), 20000);
    PlayerClock::setSource([] { return 86400LL * 20003; });
    NormalFind second(level("106"));
    // Each of the two rounds adds one attempt to the 4 set above.
    EXPECT_EQ(user->getAttrValue("lasttimes"), 6);
    EXPECT_EQ(user->getAttrValue("lastday"), 20000) << "the first day is kept";

    // Playing a level already passed is no new attempt.
    user->onPass("8888");
    ASSERT_TRUE(user->isPassed("8888"));
    // Puts the start values back, so an attempt counted by mistake would show as 5 and as a day
    // other than 0.
    user->setAttrValue("lastday", 0);
    user->setAttrValue("lasttimes", 4);
    NormalFind replay(level("8888"));
    EXPECT_EQ(user->getAttrValue("lasttimes"), 4);
    EXPECT_EQ(user->getAttrValue("lastday"), 0);
    // The clock source outlives the test, so it is taken out again before other tests run.
    PlayerClock::setSource(nullptr);
}
