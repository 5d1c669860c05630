// Taps: the four results by mode, Lei Feng, clear rounds, fire, magic, the
// atom, the chest, the cucumber, the items and the change reports.
#include <algorithm>
#include <set>

#include "RoundTestSupport.h"
#include "data/T_String.h"
#include "player/UserData.h"

namespace {

// Lays out small boards by hand and checks what a tap or an item does to the pictures, the slots,
// the find count and the reported changes. The usual path is to seed the generator, build a round,
// empty its board, put pictures, set the slots and call checkYourFind. That call answers 0 for an
// accepted tap, 1 for a wrong one, 2 for the win and 3 for a picture that is gone. Reading the
// changed pictures also empties their list, so a test reads it once after the action it judges.
std::set<int> affectedIds(NormalFind& round) {
    std::set<int> ids;
    for (FindNode* node : round.get_Affect_FindNodes()) ids.insert(node->id);
    return ids;
}

// A seed whose first draw of irand(n) gives `wanted`.
long seedForDraw(int n, int wanted) {
    // The search itself uses up the draw it looks for, so the caller has to seed again with the
    // returned value. When no seed fits, the test is marked as failed but goes on with seed 1.
    for (long seed = 1; seed < 100000; ++seed) {
        srand48(seed);
        if (T_String::irand(n) == wanted) return seed;
    }
    ADD_FAILURE() << "no seed draws " << wanted << " of " << n;
    return 1;
}

}  // namespace

TEST(NamedTap, ResultsAndSlots) {
    struct KeptSlot {
        int index;
        std::string caty;
        int num;
    };
    struct Case {
        char const* name;
        std::string level;
        std::vector<FindingOne> slots;
        int foundBefore;
        std::string tapped;
        int result;
        int foundAfter;
        std::vector<KeptSlot> kept;  // slots the tap must leave as listed
        int leiFengSlot;
        bool targetChanged;
        bool pictureStays;  // still alive with its own item, nothing reported
    };
    // The find count rises by what the slots lose. Picture 100 takes one from apple and one from
    // fruit, so 0 becomes 2; Lei Feng takes the whole cup slot of 2, so 8 + 2 = 10 in the row that
    // wins. Level 106 is won at ten finds.
    const Case cases[] = {
        {"a picture of two wanted categories counts in both", "106", {{"apple", 2}, {"fruit", 2}, {"pen", 1}}, 0,
         "100", 0, 2, {{0, "apple", 1}, {1, "fruit", 1}, {2, "pen", 1}}, -1, true, false},
        {"Lei Feng completes only the first slot in use", "106", {{"", 0}, {"cup", 2}, {"pen", 3}}, 0, "6", 0, 2,
         {{2, "pen", 3}}, 1, true, false},
        {"a wrong ordinary picture changes nothing", "106", {{"cup", 2}}, 3, "103", 1, 3, {{0, "cup", 2}}, -1, false,
         true},
        {"a wrong tap in the battle takes one find back", "8888", {{"cup", 2}}, 3, "103", 1, 2, {{0, "cup", 2}}, -1,
         false, true},
        {"and never below zero", "8888", {{"cup", 2}}, 0, "103", 1, 0, {{0, "cup", 2}}, -1, false, true},
        {"a special picture acts even when not wanted", "106", {{"cup", 2}}, 0, "8", 0, 0, {{0, "cup", 2}}, -1,
         false, false},
        {"the last find wins before anything else", "106", {{"cup", 1}, {"pen", 2}}, 9, "102", 2, 10, {{1, "pen", 2}},
         -1, true, true},
        {"the last find by Lei Feng wins too", "106", {{"pen", 2}}, 8, "6", 2, 10, {}, 0, true, true},
    };
    for (Case const& c : cases) {
        srand48(7);
        NormalFind round(level(c.level));
        clearBoard(round);
        FindNode& tapped = put(round, c.tapped, 100, 150);
        put(round, "102", 300, 150);
        put(round, "103", 500, 150);
        put(round, "103", 700, 150);
        setSlots(round, c.slots);
        round.foundCount = c.foundBefore;

        const int result = round.checkYourFind(0, tapped.id, 0);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(round.foundCount, c.foundAfter) << c.name;
        // A slot that the tap completes is left out of the kept list, so these checks cover just
        // the slots the tap must not disturb.
        for (KeptSlot const& k : c.kept) {
            EXPECT_EQ(round.finding[k.index].caty, k.caty) << c.name << " slot " << k.index;
            EXPECT_EQ(round.finding[k.index].num, k.num) << c.name << " slot " << k.index;
        }
        EXPECT_EQ(round.get_Mr_Lei_Got(), c.leiFengSlot) << c.name;
        EXPECT_EQ(round.targetChanged, c.targetChanged) << c.name;
        // A winning tap belongs here as well as a wrong one: the round ends before the picture is
        // replaced, so it stays alive with its item and nothing waits to be redrawn.
        if (c.pictureStays) {
            EXPECT_TRUE(tapped.alive) << c.name;
            EXPECT_EQ(tapped.item->id, c.tapped) << c.name;
            EXPECT_TRUE(round.get_Affect_FindNodes().empty()) << c.name;
            EXPECT_TRUE(round.get_newfind().empty()) << c.name;
        } else {
            EXPECT_EQ(affectedIds(round).count(tapped.id), 1u) << c.name << ": the picture is redrawn";
        }
        // leiFengCount holds what the slot still asked for before the tap. With slots empty, cup 2
        // and pen 3, slot 1 is completed and the count is 2.
        if (c.leiFengSlot >= 0) {
            EXPECT_EQ(round.leiFengCount, c.slots[c.leiFengSlot].num) << c.name;
        }
    }
}

TEST(NamedTap, CompletedCategoryIsFreedAndGonePictureReadsThree) {
    srand48(8);
    NormalFind round(level("106"));
    clearBoard(round);
    FindNode& cup = put(round, "102", 100, 150);
    put(round, "103", 300, 150);
    put(round, "105", 500, 150);  // always something else to ask for
    setSlots(round, {{"cup", 1}, {"pen", 1}});
    // The slot goes from 1 to 0, which completes cup and makes the round choose a new category.
    // That choice uses up the finished mark, so cup may be asked for again later.
    EXPECT_EQ(round.checkYourFind(0, cup.id, 0), 0);
    // The selection right after the find skips the category it completed.
    for (FindingOne const& slot : round.finding) EXPECT_NE(slot.caty, "cup");
    EXPECT_TRUE(round.finishedCatys.empty()) << "skipped once only";

    // The picture is marked as gone by hand, whatever the find before put in its place. A tap on
    // it must leave the count alone and also clear targetChanged, which describes the latest tap
    // and not an earlier one.
    cup.alive = false;
    const int found = round.foundCount;
    EXPECT_EQ(round.checkYourFind(0, cup.id, 0), 3);
    EXPECT_EQ(round.checkYourFind(0, 999, 0), 3) << "an unknown picture is gone too";
    EXPECT_EQ(round.foundCount, found);
    EXPECT_FALSE(round.targetChanged);
}

TEST(ClearMode, FoundPicturesLeaveHolesButBurntOnesComeBack) {
    struct Case {
        std::string level;
        std::string tapped;
        bool replaced;
    };
    // In the clear round 201 an ordinary find or glue leaves a hole, while fire, magic and Lei
    // Feng are replaced. Level 106 replaces the same cup and glue, which shows that the mode
    // decides and not the picture.
    const Case cases[] = {
        {"201", "102", false},  // a found cup: hole
        {"201", "8", false},    // glue: hole
        {"201", "4", true},     // fire
        {"201", "16", true},    // magic
        {"201", "6", true},     // Lei Feng
        {"106", "102", true},   // outside clear rounds every find is replaced
        {"106", "8", true},
    };
    for (Case const& c : cases) {
        srand48(9);
        NormalFind round(level(c.level));
        clearBoard(round);
        FindNode& tapped = put(round, c.tapped, 100, 300);
        put(round, "102", 700, 300);
        setSlots(round, {{"cup", 4}});
        EXPECT_EQ(round.checkYourFind(0, tapped.id, 0), 0) << c.level << " " << c.tapped;
        EXPECT_EQ(tapped.alive, c.replaced) << c.level << " " << c.tapped;
        if (c.replaced) {
            // The new picture may be turned by a quarter, so it fits if its sides are within the
            // box either as they are or swapped. The box keeps the size of the picture first
            // placed there.
            const int w = static_cast<int>(tapped.item->getW()), h = static_cast<int>(tapped.item->getH());
            EXPECT_TRUE((w <= tapped.boxW && h <= tapped.boxH) || (h <= tapped.boxW && w <= tapped.boxH));
        }
    }
}

// Fire burns around the middle of the screen, magic around itself; both keep
// and reveal what is wanted now.
TEST(FireAndMagic, BurnTheirAreaAndRevealTargets) {
    struct Case {
        std::string special;
        int offset;
        int cx, cy;            // centre of the area
        int halfW, halfBottom, halfTop;  // the area around it
    };
    // Fire is centred 400 to the right of the scroll offset, so offset 250 moves the centre to 650
    // and the area to 420 ... 880. Magic keeps 250 ... 550 even with an offset of 600, because it
    // is measured from the picture itself.
    const Case cases[] = {
        {"4", 0, 400, 175, 230, 150, 150},    // fire: 170 ... 630, 25 ... 325
        {"4", 250, 650, 175, 230, 150, 150},  // follows the scroll offset
        {"16", 0, 400, 175, 150, 150, 150},   // magic: its own square
        {"16", 600, 400, 175, 150, 150, 150}, // magic ignores the offset
    };
    for (Case const& c : cases) {
        srand48(10);
        NormalFind round(level("106"));
        clearBoard(round);
        // The special picture itself stands at the area's centre.
        FindNode& special = put(round, c.special, c.cx, c.cy);
        // The cup stands 40 left of the centre, well within both areas, so it survives because it
        // is wanted and not because it was out of reach.
        FindNode& target = put(round, "102", c.cx - 40, c.cy);
        std::vector<int> inside, outside;
        const int left = c.cx - c.halfW, right = c.cx + c.halfW;
        const int bottom = c.cy - c.halfBottom, top = c.cy + c.halfTop;
        // Two pens stand exactly on opposite corners of the area, because its edges belong to it.
        // The four outside pens stand one unit past each side, so a limit that is off by one fails
        // on either set.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{left, bottom}, {right, top}, {c.cx + 60, c.cy}})
            inside.push_back(put(round, "103", x, y).id);
        for (auto [x, y] : std::vector<std::pair<int, int>>{
                 {left - 1, c.cy}, {right + 1, c.cy}, {c.cx, bottom - 1}, {c.cx, top + 1}})
            outside.push_back(put(round, "103", x, y).id);
        setSlots(round, {{"cup", 3}});

        EXPECT_EQ(round.checkYourFind(0, special.id, c.offset), 0);
        // The cup is missing from the expected set on purpose: a revealed target is handed over
        // through getYourTarget and not as a changed picture.
        std::set<int> expected(inside.begin(), inside.end());
        expected.insert(special.id);
        EXPECT_EQ(affectedIds(round), expected) << "special " << c.special << " offset " << c.offset;

        const std::vector<int> revealed = round.getYourTarget();
        EXPECT_NE(std::find(revealed.begin(), revealed.end(), target.id), revealed.end());
        EXPECT_TRUE(target.alive);
        EXPECT_EQ(target.item->id, "102") << "a wanted picture is not burnt";
        // The list may hold more than the cup placed above, so each id in it has to be a live
        // picture of the wanted category.
        for (int id : revealed) {
            FindNode* node = round.findNode(0, id);
            EXPECT_TRUE(node->alive && node->item->is_it("cup")) << "revealed " << id;
        }
        for (int id : outside) EXPECT_EQ(round.findNode(0, id)->item->id, "103");
        // The item is not checked here, since a replacement is drawn by chance and may be a pen
        // again.
        for (int id : inside) EXPECT_TRUE(round.findNode(0, id)->alive) << "burnt pictures are replaced";
    }
}

TEST(Atom, ClearsExactlyTheWindowAndKeepsTargets) {
    srand48(11);
    NormalFind round(level("106"));
    clearBoard(round);
    // The window is 800 wide and both edges count. Pens at 100 and 900 are cleared, while those at
    // 99 and 901 stay.
    const int offset = 100;  // the window shows 100 ... 900
    FindNode& before = put(round, "103", 99, 150);
    FindNode& leftEdge = put(round, "103", 100, 150);
    FindNode& low = put(round, "103", 500, -30);  // whatever its y
    FindNode& rightEdge = put(round, "103", 900, 150);
    FindNode& after = put(round, "103", 901, 150);
    FindNode& target = put(round, "102", 400, 150);
    setSlots(round, {{"cup", 3}});

    round.on_Atom(offset);
    // The wanted cup lies inside the window but is not reported as changed. It gets the keep mark
    // and appears in the revealed list instead.
    EXPECT_EQ(affectedIds(round), (std::set<int>{leftEdge.id, low.id, rightEdge.id}));
    for (FindNode* gone : {&leftEdge, &low, &rightEdge}) EXPECT_FALSE(gone->alive) << "not replaced";
    EXPECT_TRUE(before.alive && after.alive);
    EXPECT_TRUE(target.alive && target.keep);
    EXPECT_EQ(round.getYourTarget(), (std::vector<int>{target.id}));
    EXPECT_EQ(round.catyNodes.count("pen"), 1u) << "pens outside the window are still indexed";

    // Level 106 normally replaces a found picture, but the keep mark set by the atom prevents
    // that. The cup leaves a hole and its item is still the old one.
    EXPECT_EQ(round.checkYourFind(0, target.id, offset), 0);
    EXPECT_FALSE(target.alive) << "a kept target is not replaced once found";
    EXPECT_EQ(target.item->id, "102");
}

TEST(Atom, TheAtomPictureIsNeverReplaced) {
    // One ordinary round and one clear round, so the hole cannot be put down to the clear mode
    // alone.
    for (std::string const id : {"106", "201"}) {
        srand48(12);
        NormalFind round(level(id));
        clearBoard(round);
        FindNode& atom = put(round, "5", 300, 150);
        FindNode& pen = put(round, "103", 500, 150);
        setSlots(round, {{"cup", 3}});
        // With offset 0 the window ends at 800, so this cup is outside it and remains on the board
        // as something to ask for.
        put(round, "102", 1000, 150);
        EXPECT_EQ(round.checkYourFind(0, atom.id, 0), 0);
        EXPECT_FALSE(atom.alive) << id;
        EXPECT_FALSE(pen.alive) << id;
    }
}

TEST(Chest, TurnsIntoItsDrawnContent) {
    struct Case {
        std::string level;
        int draw;  // index into the chest's eleven contents
        std::string content;
        bool chestReplaced;
        bool atomSet;
        bool penBurnt;
    };
    const Case cases[] = {
        {"106", 3, "5", false, true, true},     // the atom: clears the window, never replaced
        {"106", 10, "key", true, false, false}, // a key: replaced, the screen gives the key
        {"201", 10, "key", false, false, false},// a key in a clear round: a hole
        {"106", 2, "4", true, false, true},     // fire
        {"201", 9, "16", true, false, true},    // magic comes back even in a clear round
    };
    for (Case const& c : cases) {
        NormalFind round(level(c.level));
        clearBoard(round);
        FindNode& chest = put(round, "15", 400, 175);
        // The pen is 60 from the chest, which puts it inside the fire area, the magic area and the
        // atom's window alike. Whether it is touched therefore depends on the content alone.
        FindNode& pen = put(round, "103", 460, 175);
        put(round, "102", 1500, 150);
        setSlots(round, {{"cup", 3}});
        // The flag is static and outlives the round, so it is cleared before the tap and again
        // afterwards to keep one case from leaking into the next.
        UserData::is_atom = false;

        // Seeding has to come after the round is built and laid out, as those steps may draw
        // numbers too. The first draw after it must be the chest's own, or another content would
        // come out.
        srand48(seedForDraw(11, c.draw));
        EXPECT_EQ(round.checkYourFind(0, chest.id, 0), 0) << c.content;
        EXPECT_EQ(round.chestContent, c.content);
        EXPECT_EQ(chest.alive, c.chestReplaced) << c.level << " " << c.content;
        EXPECT_EQ(UserData::is_atom, c.atomSet) << c.content;
        // The change report is used because it covers both outcomes: fire and magic replace the
        // pen, while the atom leaves a hole. Its alive flag would differ between them.
        const bool penTouched = affectedIds(round).count(pen.id) > 0;
        EXPECT_EQ(penTouched, c.penBurnt) << c.level << " " << c.content;
        UserData::is_atom = false;
    }
}

TEST(Cucumber, StaysOnTheBoardUnlessWanted) {
    srand48(13);
    NormalFind round(level("106"));
    clearBoard(round);
    FindNode& cucumber = put(round, "18", 400, 150);
    put(round, "102", 600, 150);
    setSlots(round, {{"cup", 2}});
    // The second tap shows that the first left no trace: the cucumber is accepted again with 0,
    // yet it is not counted, replaced or reported.
    for (int tapCount = 0; tapCount < 2; ++tapCount) {
        EXPECT_EQ(round.checkYourFind(0, cucumber.id, 0), 0);
        EXPECT_TRUE(cucumber.alive);
        EXPECT_EQ(cucumber.item->id, "18");
        EXPECT_TRUE(round.get_Affect_FindNodes().empty());
        EXPECT_EQ(round.foundCount, 0);
    }
}

TEST(NumberTap, RightOnlyWhenTheSumCanBeMade) {
    const std::string show = NormalFind::FIND_NUMBER_VISIBILITY_SHOW;
    const std::string hidden = NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN;
    struct Case {
        char const* name;
        std::vector<std::string> board;  // item 20 + n shows n; the first is tapped
        std::vector<FindingOne> slots;
        int sum;
        int result;
        int found;
        std::string slot0After;
        int slot0NumAfter;  // checked when the equation stays
        int foundBefore = 0;
    };
    // With both numbers hidden, the tapped one needs a partner elsewhere on the board, and the
    // values in the slots do not matter. For 4 + 6 = 10 a tap on 3 is right if a 7 is there, and
    // the slots then become 3 and 7. With one number shown, just the missing one is right.
    const Case cases[] = {
        {"? + ? = 10: a lone 5 cannot pair with itself", {"25", "23", "27"}, {{hidden, 3}, {hidden, 7}}, 10, 1, 0,
         hidden, 3},
        {"? + ? = 10: two 5s make it", {"25", "25", "23"}, {{hidden, 3}, {hidden, 7}}, 10, 0, 1, show, 5},
        {"? + ? = 10: 3 with a 7 on the board", {"23", "27"}, {{hidden, 4}, {hidden, 6}}, 10, 0, 1, show, 3},
        {"? + ? = 10: 3 without a 7", {"23", "24", "26"}, {{hidden, 4}, {hidden, 6}}, 10, 1, 0, hidden, 4},
        {"3 + ? = 10: the missing 7", {"27", "25"}, {{show, 3}, {hidden, 7}}, 10, 0, 1, "", 0},
        {"3 + ? = 10: not a 5", {"25", "27"}, {{show, 3}, {hidden, 7}}, 10, 1, 0, show, 3},
        {"a picture without a number is wrong", {"103", "25"}, {{hidden, 5}, {hidden, 5}}, 10, 1, 0, hidden, 5},
        {"Lei Feng with both hidden counts two", {"6", "23", "27"}, {{hidden, 3}, {hidden, 7}}, 10, 0, 2, "", 0},
        {"Lei Feng with one hidden counts one", {"6", "23", "27"}, {{show, 3}, {hidden, 7}}, 10, 0, 1, "", 0},
        // Level 202 asks for six: the last find wins and nothing else moves.
        {"the last number wins", {"27", "25"}, {{show, 3}, {hidden, 7}}, 10, 2, 6, show, 3, 5},
        {"Lei Feng wins with the last two", {"6", "23", "27"}, {{hidden, 3}, {hidden, 7}}, 10, 2, 6, hidden, 3, 4},
    };
    for (Case const& c : cases) {
        srand48(14);
        NormalFind round(level("202"));
        clearBoard(round);
        int x = 60;
        int tappedId = -1;
        for (std::string const& id : c.board) {
            FindNode& node = put(round, id, x, 150);
            x += 80;
            if (tappedId < 0) tappedId = node.id;
        }
        setSlots(round, c.slots);
        // The sum must agree with the two slots, because the last check of the loop compares them
        // after each tap.
        round.numberSum = c.sum;
        round.foundCount = c.foundBefore;
        EXPECT_EQ(round.checkYourFind(0, tappedId, 0), c.result) << c.name;
        EXPECT_EQ(round.foundCount, c.found) << c.name;
        // A winning Lei Feng picture ends the round before any target is redrawn.
        const bool winningLeiFeng = c.result == 2 && c.board.front() == "6";
        // An accepted number changes the target even when it wins, since 5 finds become 6; a wrong
        // tap does not.
        EXPECT_EQ(round.targetChanged, c.found > c.foundBefore && !winningLeiFeng) << c.name;
        if (c.result == 2) {
            FindNode* tapped = round.findNode(0, tappedId);
            EXPECT_TRUE(tapped->alive && tapped->item->id == c.board.front()) << c.name << ": the winner stays";
            EXPECT_TRUE(round.get_Affect_FindNodes().empty()) << c.name;
        }
        // An empty slot0After marks a completed equation. The next one is drawn by chance, so its
        // values are not compared and just its sum is checked below.
        if (!c.slot0After.empty()) {
            EXPECT_EQ(round.finding[0].caty, c.slot0After) << c.name;
            EXPECT_EQ(round.finding[0].num, c.slot0NumAfter) << c.name;
            EXPECT_EQ(round.numberSum, c.sum) << c.name;
        }
        // The rule holds in each case, hidden numbers included: the slots hold real values even
        // while the player cannot see them.
        EXPECT_EQ(round.finding[0].num + round.finding[1].num, round.numberSum) << c.name;
    }
}

TEST(NumberTap, TwoHiddenNumbersThenANewEquation) {
    srand48(15);
    NormalFind round(level("202"));
    clearBoard(round);
    FindNode& four = put(round, "24", 60, 150);
    FindNode& six = put(round, "26", 160, 150);
    put(round, "28", 260, 150);
    const std::string hidden = NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN;
    setSlots(round, {{hidden, 2}, {hidden, 8}});
    round.numberSum = 10;

    // The tapped 4 takes the first slot and the other slot is worked out again as 10 - 4 = 6,
    // replacing the 8 it held. The later steps build on this, so a failure stops the test.
    ASSERT_EQ(round.checkYourFind(0, four.id, 0), 0);
    EXPECT_EQ(round.finding[0].caty, NormalFind::FIND_NUMBER_VISIBILITY_SHOW);
    EXPECT_EQ(round.finding[0].num, 4);
    EXPECT_EQ(round.finding[1].num, 6);
    EXPECT_EQ(round.getOneTarget(), &six) << "the eye points at the missing 6";

    ASSERT_EQ(round.checkYourFind(0, six.id, 0), 0);
    EXPECT_EQ(round.foundCount, 2);
    EXPECT_EQ(round.finding[1].caty, hidden) << "a new equation hides its numbers again";
    // The new hidden number must be one the round accepts as a target, or the player could not
    // finish the equation.
    EXPECT_TRUE(round.is_Target(round.finding[1].num));
}

TEST(SecurityTap, ContrabandCountsBagsAreWrongNothingIsReplaced) {
    srand48(16);
    NormalFind round(level("204"));  // four to find
    round.getNodes(0);
    clearBoard(round);
    setSlots(round, {{"违禁品", 4}});
    // The last argument is the layer, which stands for one bag here. The same number has to be
    // passed to checkYourFind for the picture to be found.
    FindNode& knife = put(round, "132", 100, 150, 3);
    FindNode& bag = put(round, "130", 300, 150, 3);
    EXPECT_EQ(round.checkYourFind(3, bag.id, 0), 1);
    EXPECT_EQ(round.checkYourFind(3, knife.id, 0), 0);
    EXPECT_TRUE(round.targetChanged);
    EXPECT_FALSE(knife.alive) << "not replaced";
    EXPECT_EQ(round.finding[0].num, 3);
    // The earlier wrong tap on the bag left no change behind, so the knife is the single entry.
    EXPECT_EQ(affectedIds(round), (std::set<int>{knife.id}));
    EXPECT_EQ(round.checkYourFind(3, knife.id, 0), 3);
    EXPECT_EQ(round.checkYourFind(0, bag.id, 0), 3) << "a picture is found on its own bag only";

    // The count is set to one below the four that the level asks for, so a knife on another layer
    // brings the win.
    round.foundCount = 3;
    FindNode& last = put(round, "132", 100, 150, 4);
    EXPECT_EQ(round.checkYourFind(4, last.id, 0), 2);
}

TEST(Items, LeiFengItemCompletesTheFirstSlotInUse) {
    struct Case {
        std::string level;
        std::vector<FindingOne> slots;
        int foundBefore;
        int result;
        int foundAfter;
        int slot;
    };
    // The item differs from the Lei Feng picture in number rounds: with both numbers hidden it
    // adds one find and not two, so 1 becomes 2. In named rounds it adds the whole slot, as in 1 +
    // 3 = 4.
    const Case cases[] = {
        {"106", {{"", 0}, {"cup", 3}, {"pen", 2}}, 1, 0, 4, 1},
        {"106", {{"cup", 2}}, 8, 2, 10, 0},
        {"202", {{"hidden", 3}, {"hidden", 7}}, 1, 0, 2, -1},  // number rounds: one find
        {"202", {{"show", 3}, {"hidden", 7}}, 5, 2, 6, -1},
    };
    for (Case const& c : cases) {
        srand48(17);
        NormalFind round(level(c.level));
        // A number round keeps the board it was built with; just its slots are overwritten.
        if (round.isNamedTargetMode()) {
            clearBoard(round);
            put(round, "102", 100, 150);
            put(round, "103", 200, 150);
        }
        setSlots(round, c.slots);
        round.foundCount = c.foundBefore;
        // Number rounds must leave this at -1, so it is set beforehand and an old value cannot
        // pass for a result.
        round.leiFengSlot = -1;
        EXPECT_EQ(round.on_Mr_Lei(), c.result) << c.level;
        EXPECT_EQ(round.foundCount, c.foundAfter) << c.level;
        EXPECT_EQ(round.leiFengSlot, c.slot) << c.level;
        if (c.slot >= 0) {
            EXPECT_EQ(round.leiFengCount, c.slots[c.slot].num);
            EXPECT_EQ(round.finding[c.slot].caty, c.slots[c.slot].caty) << "the category is kept";
            EXPECT_TRUE(round.finishedCatys.empty()) << "and not marked finished";
        }
    }
}

TEST(Items, EyeFindsTheFirstWantedLivePicture) {
    srand48(18);
    NormalFind round(level("106"));
    clearBoard(round);
    FindNode& firstPen = put(round, "103", 100, 150);
    put(round, "103", 200, 150);
    FindNode& cup = put(round, "102", 300, 150);
    // The slots decide first and the board order second. Box has no picture and is skipped, then
    // pen gives the pen with the lowest place although the cup is also wanted.
    setSlots(round, {{"box", 1}, {"pen", 2}, {"cup", 1}});  // no box on the board
    EXPECT_EQ(round.getOneTarget(), &firstPen);
    round.drop_findnode(&firstPen);
    // Id 1 is the second pen, because clearBoard starts the ids at 0 again and put counts up from
    // there.
    round.drop_findnode(round.findNode(0, 1));
    EXPECT_EQ(round.getOneTarget(), &cup);
    setSlots(round, {{"box", 1}});
    EXPECT_EQ(round.getOneTarget(), nullptr);
}

TEST(ChangeReports, EachPictureOnceInReportOrder) {
    srand48(19);
    NormalFind round(level("106"));
    clearBoard(round);
    FindNode& a = put(round, "103", 100, 150);
    FindNode& b = put(round, "102", 200, 150);
    // The second report of b is dropped and b keeps its first place, so the order is b, a. Reading
    // must also forget which pictures were reported, or the later report of b would be lost.
    round.is_Affect_Node(&b);
    round.is_Affect_Node(&a);
    round.is_Affect_Node(&b);
    EXPECT_EQ(round.get_Affect_FindNodes(), (std::vector<FindNode*>{&b, &a}));
    EXPECT_TRUE(round.get_Affect_FindNodes().empty());
    round.is_Affect_Node(&b);
    EXPECT_EQ(round.get_Affect_FindNodes(), (std::vector<FindNode*>{&b})) << "reported again after a read";
}

TEST(Replacement, FitsTheBoxOrLeavesAHole) {
    srand48(20);
    NormalFind round(level("106"));
    clearBoard(round);
    FindNode& roomy = put(round, "105", 100, 150);  // 100 x 100
    FindNode& tiny = put(round, "102", 300, 150);
    tiny.boxW = tiny.boxH = 10;  // nothing in the catalogue is that small
    FindNode& kept = put(round, "102", 500, 150);
    kept.keep = true;
    // A picture is dropped before it is given a new item, so its old categories are out of the
    // index by then. The three nodes cover a box with room, a box too small for anything and a
    // picture marked as kept.
    for (FindNode* node : {&roomy, &tiny, &kept}) {
        round.drop_findnode(node);
        round.re_birth__(node->id);
    }
    EXPECT_TRUE(roomy.alive);
    EXPECT_EQ(roomy.x, 100) << "the place stays";
    // The new item has to be listed under each of its categories, or the search by category would
    // miss the replaced picture.
    for (std::string const& caty : roomy.item->targets) {
        auto const& ids = round.catyNodes[caty];
        EXPECT_NE(std::find(ids.begin(), ids.end(), roomy.id), ids.end()) << caty;
    }
    EXPECT_FALSE(tiny.alive);
    EXPECT_FALSE(kept.alive);
    // Holes are reported like replacements, so the screen also learns which pictures to take away.
    EXPECT_EQ(affectedIds(round), (std::set<int>{roomy.id, tiny.id, kept.id}));
}

TEST(Pictures, PointersStayValidThroughARound) {
    srand48(21);
    NormalFind round(level("304"));
    // The addresses are taken before the first tap and compared after each one. Code that holds a
    // FindNode pointer depends on replacement changing the node in place.
    std::map<int, FindNode*> seen;
    for (auto& [id, node] : round.nodes[0]) seen[id] = &node;
    for (int tapCount = 0; tapCount < 40 && round.foundCount < 20; ++tapCount) {
        FindNode* target = round.getOneTarget();
        if (target == nullptr) break;
        // The offset puts the target in the middle of the 800 wide window and is held at 0 near
        // the left end: x 1000 gives 600, x 250 gives 0.
        round.checkYourFind(0, target->id, std::max(0, target->x - 400));
        for (FindNode* changed : round.get_Affect_FindNodes()) EXPECT_EQ(seen.at(changed->id), changed);
    }
    // Guards against an empty pass: had the loop stopped early, the checks on the pointers would
    // prove little.
    EXPECT_GT(round.foundCount, 5);
    EXPECT_EQ(round.nodes[0].size(), seen.size()) << "pictures are never added or erased";
    for (auto const& [id, pointer] : seen) EXPECT_EQ(round.findNode(0, id), pointer);
}

TEST(Replacement, DrawsFromThePoolOfTheRound) {
    struct Case {
        std::string level;
        std::string pool;  // "number" for the number pictures
    };
    const Case cases[] = {{"106", "normal"}, {"205", "line"}, {"202", "number"}};
    for (Case const& c : cases) {
        srand48(22);
        NormalFind round(level(c.level));
        clearBoard(round);
        FindNode& roomy = put(round, "105", 100, 150);
        // One draw could come from the right pool by luck, so the same place is refilled 30 times.
        // Its 100 x 100 box leaves room for a picture each time.
        for (int draw = 0; draw < 30; ++draw) {
            round.drop_findnode(&roomy);
            round.re_birth__(roomy.id);
            ASSERT_TRUE(roomy.alive) << c.level;
            if (c.pool == "number") {
                // Number pictures are known by their flag, while the other pools are looked up by
                // name in the item lists.
                EXPECT_TRUE(roomy.item->is_number) << c.level << " drew " << roomy.item->id;
            } else {
                Item::ItemList const& pool = Item::itemsInCaty[c.pool];
                EXPECT_NE(std::find(pool.begin(), pool.end(), roomy.item), pool.end())
                    << c.level << " drew " << roomy.item->id;
            }
        }
    }
}
