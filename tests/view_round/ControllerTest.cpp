// The round controller on a board laid out by hand: the road of a tap, the
// drag, the rewards and penalties, and the ends of the round.

#include "RoundScreenSupport.h"

#include <algorithm>

#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "View/Dialog/ResultDialogParts.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/MMGrayScaleSprite.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "View/FindCore/FindToolBarView.h"
#include "engine/base/NotificationCenter.h"
#include "engine/widgets/MenuItem.h"
#include "engine/base/StringObject.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "services/events/ComEventDispacher.h"

namespace {
// The kind of picture that most rounds here look for. Each finding entry pairs a name with a
// count, so {FRUIT, 3} at index 0 asks for three pieces of fruit. In these tests "100" (an apple)
// and "101" count towards it, and "117" (an eggplant) is a wrong tap.
const std::string FRUIT = "水果";

// A test sets up the model first, with makeRound, the targets and its pictures, and then hands it
// to start, which gives the layer under test. From there it acts as a player does, through tap and
// drag, or dispatches the event a dialog would send. The outcome is read back from the model, the
// views, UserData and logLines. Much of it comes only after a pause, so the clock has to be run
// forward before the checks.
class ControllerTest : public RoundScreenTest {
protected:
    // Looks through the direct children only and returns the first of type T, or null when there
    // is none. The tests use it both ways: to reach a dialog or guide, and to show that none is
    // open. A node deeper in the tree, or added to the layer's parent, is not found.
    template <typename T>
    static T* childOf(eng::Node* parent) {
        for (eng::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
};

// The reward numbers over a find stay readable: whole on the window at its
// right edge, and clear of the tool bar over the bottom row.
TEST_F(ControllerTest, RewardNumbersStayOnTheWindowAndOffTheToolBar) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    // One picture for each limit: the first has its centre 20 points from the edge of the
    // 800-point window, the second sits low enough to meet the tool bar.
    FindNode& atTheEdge = put(*round, "100", 780, 250);
    FindNode& lowDown = put(*round, "101", 400, 60);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    for (FindNode* node : {&atTheEdge, &lowDown}) {
        FindThingsNode* view = layer->getWorld()->viewForId(node->id);
        ASSERT_NE(view, nullptr);
        tap(onScreen(layer, *node));
        backend->step(2);
        int numbers = 0;
        for (eng::Node* child : view->getChildren()) {
            // The view also holds children that are not rewards. A reward is recognised by z-order
            // 200 together with parts of its own, so a change of that z-order in the effect has to
            // be made here too.
            if (child->getZOrder() != 200 || child->getChildren().empty()) continue;
            ++numbers;
            for (eng::Node* part : child->getChildren()) {
                // A part's position is given in its parent's space, so the parent converts it. The
                // checks below take the part as centred on that point and add or subtract half its
                // size.
                eng::Vec2 p = part->getParent()->convertToWorldSpace(part->getPosition());
                EXPECT_LE(p.x + part->getContentSize().width / 2, 800.0f) << "cut off at the right edge";
                EXPECT_GE(p.y - part->getContentSize().height / 2, 79.0f) << "over the tool bar";
            }
        }
        // Without this count the test would pass when no number was shown, as the loop above would
        // then check nothing.
        EXPECT_GT(numbers, 0) << "a find shows its reward numbers";
    }
}

TEST_F(ControllerTest, RewardsAndPenaltiesOfTaps) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& apple = put(*round, "100", 200, 150);
    FindNode& eggplant = put(*round, "117", 350, 150);
    FindNode& clock = put(*round, "1", 500, 150);
    FindNode& gold = put(*round, "2", 650, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    UserData* user = UserData::sharedUserData();
    FindSceneTopView* top = layer->getTopView();

    // Time and gold are read again before the later taps, so each expected difference belongs to
    // one tap and not to the sum of them.
    int left = top->getLeftTime();
    int coins = user->getAttrValue(UserData::GOLD);
    tap(onScreen(layer, apple));
    EXPECT_EQ(round->foundCount, 1);
    EXPECT_EQ(top->getLeftTime(), left + 5);
    // The first find comes within five seconds of the start: a speed find, bonus 3.
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), coins + 1 + 3);
    EXPECT_EQ(user->comboCount, 1);

    left = top->getLeftTime();
    coins = user->getAttrValue(UserData::GOLD);
    tap(onScreen(layer, eggplant));
    EXPECT_EQ(round->foundCount, 1);
    // A wrong tap costs eight seconds but no gold, and it ends both the combo and the speed grade
    // that the apple had started.
    EXPECT_EQ(top->getLeftTime(), left - 8);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), coins);
    EXPECT_EQ(user->comboCount, 0);
    EXPECT_EQ(user->speedGrade, 0);

    // Special pictures count no target: the clock gives its 15 seconds only,
    // the gold picture its 5 gold only.
    left = top->getLeftTime();
    tap(onScreen(layer, clock));
    EXPECT_EQ(top->getLeftTime(), left + 15);
    coins = user->getAttrValue(UserData::GOLD);
    tap(onScreen(layer, gold));
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), coins + 5);
    // Still the one from the apple: neither the clock nor the gold picture was added to the count.
    EXPECT_EQ(round->foundCount, 1);
}

TEST_F(ControllerTest, MovingMoreThanTwentyPointsIsADragNotATap) {
    struct Case {
        float dx;
        int found;
    };
    // The limit itself still counts as a tap: 20 points either way finds the apple, 21 does not.
    // Both signs are tried because the distance has to be measured without regard to direction.
    for (const Case& c : {Case{20, 1}, Case{-20, 1}, Case{21, 0}, Case{-21, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.dx);
        NormalFind* round = makeRound("102");
        round->finding[0] = {FRUIT, 3};
        FindNode& apple = put(*round, "100", 400, 150);
        FindLayer* layer = start(round);
        ASSERT_NE(layer, nullptr);
        float boardX = layer->getWorld()->getPositionX();
        drag(onScreen(layer, apple), c.dx);
        EXPECT_EQ(round->foundCount, c.found);
        // The two outcomes exclude each other: a touch that became a drag finds nothing, and one
        // that found a picture was not a drag.
        EXPECT_EQ(layer->isMoved(), c.found == 0);
        // The board followed the finger either way.
        EXPECT_NE(layer->getWorld()->getPositionX(), boardX);
        // Ends this case's scene, so that the next one starts its round on a fresh director.
        eng::Director::getInstance()->reset();
    }
}

TEST_F(ControllerTest, ATouchTakenAwayTapsNothing) {
    // The app leaving the screen under a held finger cancels the touch.
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& apple = put(*round, "100", 300, 150);
    FindNode& eggplant = put(*round, "117", 500, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    int left = layer->getTopView()->getLeftTime();
    // A right and a wrong picture are both held. Had the cancelled touch counted, the apple would
    // raise foundCount and the eggplant would take time off the clock, so the two checks after the
    // loop cover both.
    for (FindNode* node : {&apple, &eggplant}) {
        backend->touchDown(1, onScreen(layer, *node));
        backend->step();
        eng::Director::getInstance()->cancelAllTouches();
        backend->step();
        // Back at full size: a cancelled touch must not leave the picture looking pressed.
        EXPECT_FLOAT_EQ(layer->getWorld()->viewForId(node->id)->getScale(), 1.0f);
    }
    EXPECT_EQ(round->foundCount, 0);
    EXPECT_EQ(layer->getTopView()->getLeftTime(), left);
}

TEST_F(ControllerTest, OfOverlappingPicturesTheFirstPlacedIsTapped) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& first = put(*round, "100", 300, 150);
    FindNode& second = put(*round, "101", 310, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    // The centres are 10 points apart, so this point lies 5 points from each and inside both
    // pictures. Only the order of placing decides between them.
    eng::Vec2 between = (onScreen(layer, first) + onScreen(layer, second)) * 0.5f;
    tap(between);
    EXPECT_EQ(round->foundCount, 1);
    // The found mark tells which picture the tap went to (the model may deal
    // the same item again in the found one's place).
    EXPECT_TRUE(layer->getWorld()->viewForId(first.id)->found);
    EXPECT_FALSE(layer->getWorld()->viewForId(second.id)->found);
    EXPECT_TRUE(round->findNode(0, second.id)->alive);
    EXPECT_EQ(round->findNode(0, second.id)->item->getid(), "101");
}

TEST_F(ControllerTest, DraggingPastTheEndShowsTheEdgeAndSnapsBack) {
    NormalFind* round = makeRound("102");
    put(*round, "100", 300, 150);
    // The last column, where the model puts it: 20 points right of cells that end at the board's width.
    const int w = static_cast<int>(Item::getone("100")->getW());
    // With a board of 800 and a picture 60 wide, the centre is at 800 - 30 + 20 = 790 and the
    // right edge at 820, which is 20 points past the board's width. The width of the pictures has
    // to allow for that, or the last column could not be scrolled fully into view.
    FindNode& last = put(*round, "100", static_cast<int>(round->width) - w / 2 + 20, 250);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    FindThingsWorld* world = layer->getWorld();
    ASSERT_GT(world->getFullWidth(), world->getPicturesWidth());  // the right edge label is there

    // Pull the board by more than it has, in moves that stay on the board
    // (the board is one screen wide, so any pull is past an end).
    auto pull = [this](float fromX, float toX) {
        // The finger goes down and is not lifted in here, so the caller can read where the board
        // is held past its end before letting go.
        backend->touchDown(1, eng::Vec2(fromX, 250));
        backend->step();
        for (int i = 1; i <= 4; ++i) {
            // Four equal moves: from 780 to 20 the finger passes 590, 400, 210 and 20.
            backend->touchMove(1, eng::Vec2(fromX + (toX - fromX) * static_cast<float>(i) / 4, 250));
            backend->step();
        }
    };
    // Where the board rests at its right end, with the last picture's edge on the window's edge.
    // For pictures 820 wide that is -20. While held it may go on to 800 minus the full width,
    // which also shows the edge label.
    float boardMin = 800 - world->getPicturesWidth();
    pull(780, 20);
    // The finger moved 760 points, but the board stops at its limit and does not follow all the
    // way.
    EXPECT_FLOAT_EQ(world->getPositionX(), 800 - world->getFullWidth());
    EXPECT_LT(world->getPositionX(), boardMin);
    backend->touchUp(1, eng::Vec2(20, 250));
    backend->runFor(0.4);
    EXPECT_FLOAT_EQ(world->getPositionX(), boardMin);
    // The effects are on a node of their own. It has to end the snap at the same place as the
    // board, or effects would appear beside their pictures.
    EXPECT_FLOAT_EQ(layer->getEffects()->getPositionX(), world->getPositionX());
    EXPECT_LE(onScreen(layer, last).x + static_cast<float>(w) / 2, 800.0f) << "the last column is cut off";

    // The same at the left end: held, the board stops at a limit right of zero, and on release it
    // returns to zero.
    pull(20, 780);
    EXPECT_FLOAT_EQ(world->getPositionX(), world->getLeftLimit());
    EXPECT_GT(world->getLeftLimit(), 0);
    backend->touchUp(1, eng::Vec2(780, 250));
    backend->runFor(0.4);
    EXPECT_FLOAT_EQ(world->getPositionX(), 0);
}

// Dealt boards put pictures in their bottom row wherever the cells allow,
// under the tool bar's buttons too: none may be more than half behind one.
TEST_F(ControllerTest, NoPictureIsMoreThanHalfBehindAToolBarButton) {
    // Counts the overlaps that were really measured, so that boards with nothing near a button
    // cannot pass for a good result.
    int underAButton = 0;
    for (const char* levelId : {"101", "205", "310", "122"}) {
        for (long seed : {1L, 2L, 3L}) {
            eng::Director::getInstance()->reset();
            // Seeded before the round is made, so that numbers drawn from the drand48 family
            // repeat and a failure can be run again from the level and seed in its message.
            srand48(seed);
            Config::selectedGuankaId = levelId;
            // Built directly and given no pictures by hand, because the places the model itself
            // chooses are what is tested.
            auto* round = new NormalFind(GuanKa::getone(levelId), 800);
            FindLayer* layer = start(round);
            ASSERT_NE(layer, nullptr) << levelId;
            std::vector<eng::Rect> buttons;
            // Walks the whole tree under the tool bar with a stack, so a button is found at
            // whatever depth it sits.
            std::vector<eng::Node*> open = {layer->getToolBar()};
            while (!open.empty()) {
                eng::Node* node = open.back();
                open.pop_back();
                if (auto* button = dynamic_cast<FindToolBarItem*>(node)) {
                    eng::MenuItemImage* image = button->getMenuItem();
                    const eng::Size& size = image->getContentSize();
                    // Both corners are converted, not just one corner plus the size, so a scale on
                    // the image or on a node above it is part of the rectangle.
                    eng::Vec2 low = image->convertToWorldSpace(eng::Vec2(0, 0));
                    eng::Vec2 high = image->convertToWorldSpace(eng::Vec2(size.width, size.height));
                    buttons.emplace_back(low.x, low.y, high.x - low.x, high.y - low.y);
                }
                for (eng::Node* child : node->getChildren()) open.push_back(child);
            }
            // Should the walk miss a button, the pictures behind it would go unchecked; this stops
            // the test instead.
            ASSERT_EQ(buttons.size(), 3u) << levelId;
            for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                auto* view = static_cast<FindThingsNode*>(r);
                FindNode* node = view->get_FindNode();
                if (!node || !view->isVisible()) continue;
                eng::Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
                float half = static_cast<float>(node->boxH) / 2;
                for (const eng::Rect& button : buttons) {
                    // Pictures that only touch a button's side count as beside it.
                    bool besides = centre.x + static_cast<float>(node->boxW) / 2 <= button.getMinX() ||
                                   centre.x - static_cast<float>(node->boxW) / 2 >= button.getMaxX();
                    // Height of the strip shared by picture and button. A picture 80 high centred
                    // at y 60 spans 20 to 100; with a button from 0 to 70 the strip is 70 - 20 =
                    // 50, more than half of 80, and would fail. Zero or less means they do not
                    // meet. The sideways overlap is not weighed: however narrow, the height
                    // decides.
                    float covered = std::min(centre.y + half, button.getMaxY()) - std::max(centre.y - half, button.getMinY());
                    if (besides || covered <= 0) continue;
                    ++underAButton;
                    EXPECT_LE(covered, half) << "level " << levelId << " seed " << seed << ": item "
                                             << node->item->getid() << " at " << centre.x << "," << centre.y;
                }
            }
        }
    }
    EXPECT_GT(underAButton, 0) << "no board put a picture near a button: the check saw nothing";
}

TEST_F(ControllerTest, TheLastFindLosesWhenAnItemHadToBeUsed) {
    NormalFind* round = makeRound("175");
    // The test rests on this level's data. If the condition were changed there, the loss below
    // would no longer show what it is meant to.
    ASSERT_EQ(round->guanka->conditions.at(0).name, GuanKa::CONDITION_USE_DAOJU);
    round->finding[0] = {FRUIT, 1};
    // One short of the total, so a single tap on the apple completes the main target.
    round->foundCount = round->guanka->targettotal - 1;
    FindNode& apple = put(*round, "100", 300, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    int lives = UserData::sharedUserData()->getAttrValue(UserData::LIFE);
    tap(onScreen(layer, apple));
    // Long enough for the pause between the last find and the end of the round.
    backend->runFor(3);
    EXPECT_TRUE(layer->isLoseShown());
    EXPECT_EQ(linesStartingWith("round won"), 0);
    ASSERT_EQ(linesStartingWith("round lost"), 1);
    // The main target was found; the item condition is what failed.
    EXPECT_NE(logLines[indexOfLine("round lost")].find("failures 01"), std::string::npos);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::LIFE), lives - 1);
}

TEST_F(ControllerTest, TwoLossesShowOneFaultAndTakeOneLife) {
    NormalFind* round = makeRound("114");  // allows five errors
    round->finding[0] = {FRUIT, 3};
    put(*round, "100", 300, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    int lives = UserData::sharedUserData()->getAttrValue(UserData::LIFE);
    // The second event comes one frame after the first, before the fault dialog has had time to
    // settle the round. The log, the dialog and the life must each show a single loss.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_LOST);
    backend->step();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_LOST);
    backend->runFor(3);
    EXPECT_EQ(linesStartingWith("round lost"), 1);
    int faults = 0;
    // The fault dialog is a sibling of the layer, not its child. All are counted, since childOf
    // would stop at the first and hide a second one.
    for (eng::Node* child : layer->getParent()->getChildren()) faults += dynamic_cast<FaultEvaluationDialog*>(child) ? 1 : 0;
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::LIFE), lives - 1);
    EXPECT_EQ(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::STOPPED);
}

TEST_F(ControllerTest, TheLevelGiftComesBeforeThePassDialog) {
    NormalFind* round = makeRound("110");  // a key for passing
    round->finding[0] = {FRUIT, 1};
    round->foundCount = round->guanka->targettotal - 1;
    FindNode& apple = put(*round, "100", 300, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    tap(onScreen(layer, apple));
    // The gift has been given by now, and without a reward dialog the pass dialog would be up as
    // well.
    backend->runFor(2.5);
    ASSERT_NE(indexOfLine("level gift: key 1"), std::string::npos);
    EXPECT_EQ(layer->getAnalytics().get_key, 1);  // keys won
    // The pass dialog waits for the reward dialog to be closed.
    EXPECT_EQ(childOf<PassEvaluationDialog>(layer), nullptr);
    ReceiveRewardsSceneDialog* reward = childOf<ReceiveRewardsSceneDialog>(layer);
    ASSERT_NE(reward, nullptr);
    // Closing the reward dialog is what lets the round go on to the pass dialog.
    reward->okBtnOnClick(nullptr);
    backend->runFor(2);
    EXPECT_NE(childOf<PassEvaluationDialog>(layer), nullptr);
    EXPECT_EQ(linesStartingWith("round won: level 110"), 1);
    // The round's counters reach the analytics text under their own names.
    std::string text = ResultDialogParts::missionResultText(*round->guanka, layer->getBiData(), 0, 0);
    // The commas on both sides make the match exact: get_key:10, or a longer name ending in
    // get_key, would not pass.
    EXPECT_NE(text.find(",get_key:1,"), std::string::npos) << text;
    EXPECT_NE(text.find(",use_lei:0,"), std::string::npos) << text;
}

TEST_F(ControllerTest, WithoutAGiftThePassDialogFollowsAfterAPause) {
    NormalFind* round = makeRound("102");
    // With no gift to hand out, no reward dialog comes between the win and the pass dialog.
    round->guanka->randgift.clear();
    round->finding[0] = {FRUIT, 1};
    round->foundCount = round->guanka->targettotal - 1;
    FindNode& apple = put(*round, "100", 300, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    tap(onScreen(layer, apple));
    // Set by the find itself, well before the win is announced.
    EXPECT_TRUE(Config::isGameOver);
    backend->runFor(1.6);  // the win is announced after 1.5 s, the dialog 0.3 s later
    EXPECT_EQ(linesStartingWith("round won"), 0);
    // Two seconds since the tap, past the 1.8 at which the dialog is due.
    backend->runFor(0.4);
    EXPECT_EQ(linesStartingWith("round won"), 1);
    EXPECT_NE(childOf<PassEvaluationDialog>(layer), nullptr);
    EXPECT_EQ(linesStartingWith("level gift"), 0);
    EXPECT_FALSE(layer->isLoseShown());
}

TEST_F(ControllerTest, TheLeiFengItemCompletesATargetOrWins) {
    struct Case {
        int foundBefore;
        bool wins;
    };
    // The item completes the target of three at once. From 0 that gives 3 of 6 and the round goes
    // on; from 3 it gives 6 of 6 and wins.
    for (const Case& c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.foundBefore);
        // The fixture lasts through both cases, so lines of the first would be counted in the
        // second.
        logLines.clear();
        NormalFind* round = makeRound("102");  // six to find
        round->guanka->randgift.clear();
        round->finding[0] = {FRUIT, 3};
        round->foundCount = c.foundBefore;
        put(*round, "100", 300, 150);
        FindLayer* layer = start(round);
        ASSERT_NE(layer, nullptr);
        int left = layer->getTopView()->getLeftTime();
        int coins = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
        ComEventDispacher::getInstance()->dispachEvent(EVENT_LEIFENG_CHOSEN);
        EXPECT_EQ(round->foundCount, c.foundBefore + 3);
        EXPECT_EQ(layer->getAnalytics().use_lei, 1);
        if (c.wins) {
            // A winning use brings no extra time, while the other branch expects eight seconds and
            // one gold.
            EXPECT_EQ(layer->getTopView()->getLeftTime(), left);
            backend->runFor(2.5);
            EXPECT_EQ(linesStartingWith("round won"), 1);
        } else {
            EXPECT_EQ(layer->getTopView()->getLeftTime(), left + 8);
            EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), coins + 1);
            backend->runFor(2.5);
            EXPECT_EQ(linesStartingWith("round won"), 0);
        }
        eng::Director::getInstance()->reset();
    }
}

TEST_F(ControllerTest, ARoundWonIsNotLostWhileThePassDialogIsComing) {
    // Between the winning find and the pass dialog the clock, the conditions
    // and the pause button still work; none of them may end the round twice.
    enum How { LEI_FENG_THEN_CLOCK, FIND_THEN_CONDITION, FIND_THEN_END_FROM_PAUSE, FIND_THEN_LEI_FENG };
    struct Case {
        const char* what;
        How how;
    };
    for (const Case& c : {Case{"the clock runs out after a Lei Feng win", LEI_FENG_THEN_CLOCK},
                          Case{"a timed condition runs out after the last find", FIND_THEN_CONDITION},
                          Case{"the round is ended from the pause dialog", FIND_THEN_END_FROM_PAUSE},
                          Case{"the Lei Feng item is used after the last find", FIND_THEN_LEI_FENG}}) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        NormalFind* round = makeRound("102");
        round->guanka->randgift.clear();
        if (c.how == FIND_THEN_CONDITION) {
            // Takes the place of the level's own conditions, so the timed one is the only one that
            // could turn the win into a loss.
            round->guanka->conditions = {{GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, 5, 1}};
        }
        round->finding[0] = {FRUIT, 1};
        round->foundCount = round->guanka->targettotal - 1;
        FindNode& apple = put(*round, "100", 300, 150);
        FindLayer* layer = start(round);
        ASSERT_NE(layer, nullptr);
        int lives = UserData::sharedUserData()->getAttrValue(UserData::LIFE);
        backend->runFor(0.45);  // just before a tick of the clock
        if (c.how == LEI_FENG_THEN_CLOCK) {
            FindThingTimeViewNode* clock = layer->getTopView()->getTimeView();
            // Leaves exactly one second: with 60 on the clock this adds -59. The next tick then
            // brings it to zero while the win is still waiting, and as a winning use of the item
            // adds no time, nothing puts that off.
            clock->addTime(1 - clock->getLeftTime());
            ComEventDispacher::getInstance()->dispachEvent(EVENT_LEIFENG_CHOSEN);
        } else {
            tap(onScreen(layer, apple));
        }
        if (c.how == FIND_THEN_END_FROM_PAUSE) {
            // Half a second after the find falls inside the 1.5-second wait, when the round is won
            // but not yet announced.
            backend->runFor(0.5);
            layer->getTopView()->findPauseCallback(nullptr);
            ComEventDispacher::getInstance()->dispachEvent(EVENT_END_ROUND_FROM_PAUSE);
        }
        if (c.how == FIND_THEN_LEI_FENG) {
            backend->runFor(0.5);
            // Everything is found already, so this use must not set off a second win.
            ComEventDispacher::getInstance()->dispachEvent(EVENT_LEIFENG_CHOSEN);
        }
        // Covers the announcement and the pass dialog, and leaves time for a late loss or a second
        // win to show itself.
        backend->runFor(4);
        EXPECT_EQ(linesStartingWith("round won"), 1);
        EXPECT_EQ(linesStartingWith("round lost"), 0);
        EXPECT_FALSE(layer->isLoseShown());
        EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::LIFE), lives);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(ControllerTest, TheAtomItemClearsTheScreenButTheTargets) {
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    FindNode& apple = put(*round, "100", 200, 150);
    FindNode& eggplant = put(*round, "117", 400, 150);
    // Beyond the 800-point window while the board is at its start, so the atom must leave it alone
    // although it is no target.
    FindNode& farAway = put(*round, "117", 1200, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    UserData::is_atom = true;  // as the item picker does before it tells the round
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ATOM_CHOSEN);
    backend->runFor(1);
    EXPECT_TRUE(apple.alive);
    EXPECT_TRUE(apple.keep);
    EXPECT_FALSE(eggplant.alive);
    EXPECT_TRUE(farAway.alive);
    // What the atom cleared stays on the board in grey.
    FindThingsNode* cleared = layer->getWorld()->viewForId(eggplant.id);
    EXPECT_TRUE(cleared->isVisible());
    EXPECT_NE(dynamic_cast<MMGrayScaleSprite*>(cleared->getSprite()), nullptr);
    // The spared target keeps its normal sprite and is not greyed.
    EXPECT_EQ(dynamic_cast<MMGrayScaleSprite*>(layer->getWorld()->viewForId(apple.id)->getSprite()), nullptr);
    // The round has to put the flag back itself. Left on, pictures replaced later would turn grey
    // instead of spinning away.
    EXPECT_FALSE(UserData::is_atom);
    EXPECT_EQ(layer->getAnalytics().use_bomb, 1);
}

TEST_F(ControllerTest, AFirstSpecialPictureOnScreenIsShownOnce) {
    // Marks the guide as not yet seen; showing it sets the value to 1, which is checked below.
    UserData::sharedUserData()->setAttrValue("HASFIRSTDAOJUYINDAO1", 0);
    NormalFind* round = makeRound("114");  // no first-level tutorial, no page-turn stars
    round->finding[0] = {FRUIT, 3};
    put(*round, "1", 400, 150);  // a clock picture in the middle of the screen
    put(*round, "1", 500, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(childOf<YinDaoLayer>(layer), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("HASFIRSTDAOJUYINDAO1"), 1);
    // The clock waits; the guide lets touches through its hole (EVENT_GUIDE_TOUCH_ONLY)
    // and restarts the clock when it closes (EVENT_GUIDE_RESUME_TIME).
    EXPECT_NE(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::RUNNING);
    // Stands in for the player closing the guide: the node goes away, and the event that follows
    // restarts the clock.
    childOf<YinDaoLayer>(layer)->removeFromParent();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_GUIDE_RESUME_TIME);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::RUNNING);
    // Both clock pictures are still there, but the stored mark keeps the guide from opening again.
    layer->checkFirstDaoju();
    EXPECT_EQ(childOf<YinDaoLayer>(layer), nullptr);
}

TEST_F(ControllerTest, AnItemHintPointsAtItsButtonAndMakesTheNextUseFree) {
    // As for a player who has not had this hint yet; showing it sets the value to 1.
    UserData::sharedUserData()->setAttrValue("ONEFINDITEM", 0);
    NormalFind* round = makeRound("102");
    round->finding[0] = {FRUIT, 3};
    put(*round, "100", 300, 150);
    FindLayer* layer = start(round);
    ASSERT_NE(layer, nullptr);
    eng::NotificationCenter::getInstance().postNotification("JIHUODAOJU", eng::StringObject::create("HUOYAN"));
    ASSERT_NE(childOf<YinDaoLayer>(layer), nullptr);
    // The hole has to lie on the button itself, or the player could not press what the hint points
    // at.
    EXPECT_EQ(childOf<YinDaoLayer>(layer)->getHoleCentre(), layer->getToolBar()->getOneItemPos());
    // The hint only grants the free use. It stays unspent until the item is really used.
    EXPECT_FALSE(layer->getToolBar()->isFreeUseSpent());
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("ONEFINDITEM"), 1);
    // The board takes no touches while the guide is open, so a tap cannot find or miss a picture
    // behind it.
    EXPECT_FALSE(layer->isTouchEnabled());
}

}  // namespace
