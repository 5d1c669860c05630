// The battle screen on a board laid out by hand: the opening, the drag and
// its stools, finds and wrong taps as the host sees them, and the three ends
// of a battle, each with one report and the start menu after it.

#include "RoundScreenSupport.h"

#include <cstdint>
#include <string>
#include <vector>

#include "battle/NetBattleData.h"
#include "View/Battle/NetBattleLayer.h"
#include "View/Battle/NetBattleTimeView.h"
#include "View/Battle/NetBattleTopView.h"
#include "View/FindCore/FindToolBarView.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "app/texts/SceneFileTimes.h"
#include "engine/widgets/LabelTTF.h"

namespace {
const std::string FRUIT = "水果";
// What the battle sends out; the first number is the code, and the receiving entry is given that
// code by itself, such as "11" for a find of the opponent's.
const char* const FOUND = "11,0,1,0,0,0,0";
const char* const WRONG = "22,0,1,0,0,0,0";
const char* const STOOL = "55,0,1,0,0,0,0";

// Plays the host: what the battle sends is kept in sent and its end reports in reports, while the
// tests act as the opponent by calling the receiving entry. A test lays out a round, starts the
// battle on it and taps; backend time moves the battle, and wallClock, moved by hand, dates the
// quick finds.
class BattleScreenTest : public RoundScreenTest {
protected:
    void SetUp() override {
        RoundScreenTest::SetUp();
        auto& table = HostMethodTable::getInstance();
        table.clear();
        table.registerMethod(HOST_CLASS_PATH, "battleClientSendMessage", HOST_SIG_STRING,
                             [this](const std::vector<std::string>& args) { sent.push_back(args.at(0)); });
        table.registerMethod(HOST_CLASS_PATH, "battleCenterSubmitBattleScore", HOST_SIG_STRING,
                             [this](const std::vector<std::string>& args) { reports.push_back(args.at(0)); });
        Java_com_tavor_org_KIVU_initMyAndEnemyInfo("me-1");
        Java_com_tavor_org_KIVU_setMyAndEnemyInfo("", "them-2", "");
        // A static flag, so a test that ended with a stool on the board would pass it on to the
        // next.
        Config::isBattleLayerHasJiaoShui = false;
    }
    void TearDown() override {
        // The registered functions hold this, so they have to go before the fixture does.
        HostMethodTable::getInstance().clear();
        RoundScreenTest::TearDown();
    }

    // The battle level asking for `first` fruit in its first slot and for
    // things not on the board in the other two (so that none is dealt from
    // what lies there), and apples laid out in a row.
    NormalFind* battleRound(int first, int apples) {
        NormalFind* round = makeRound("8888");
        round->finding[0] = {FRUIT, first};
        round->finding[1] = {"交通", 3};
        round->finding[2] = {"太空", 3};
        // The apples stand 70 apart from x 120. Their addresses are kept for tapApple, which can
        // go on using them because a found picture is replaced in its place.
        for (int i = 0; i < apples; ++i) applesOnBoard.push_back(&put(*round, "100", 120 + 70 * i, 150));
        return round;
    }

    // Runs the battle until its pictures have popped in (a while after the
    // opening has handed the touches over).
    NetBattleLayer* startBattle(NormalFind* round, double settle = 6.5) {
        FindScene* scene = FindScene::create();
        scene->initFindScene("8888", true, round);
        eng::Director::getInstance()->runWithScene(scene);
        NetBattleLayer* layer = nullptr;
        for (eng::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<NetBattleLayer*>(child)) layer = found;
        }
        // This function returns a value, so it cannot use ASSERT; a missing layer is reported as a
        // plain failure and the caller has to stop on the null it gets.
        if (!layer) {
            ADD_FAILURE() << "no battle layer";
            return nullptr;
        }
        layer->setWallClock([this] { return wallClock; });
        // Taken before the first frame runs, so that sinceStart() counts the opening as well.
        battleStart = backend->runTime();
        backend->runFor(settle);
        return layer;
    }

    // The view's position is relative to the board, which scrolls; going through the parent gives
    // the place in the window, so a tap lands after a scroll too.
    eng::Vec2 onScreen(NetBattleLayer* layer, const FindNode& node) const {
        FindThingsNode* view = layer->getWorld()->viewForId(node.id);
        return view->getParent()->convertToWorldSpace(view->getPosition());
    }

    // Taps the i-th apple where it stands now (a found one is replaced in place).
    void tapApple(NetBattleLayer* layer, int i) { tap(onScreen(layer, *applesOnBoard.at(i))); }

    int countOf(const std::string& message) const {
        int n = 0;
        for (const std::string& m : sent) n += m == message ? 1 : 0;
        return n;
    }

    bool backOnStartMenu() const {
        return dynamic_cast<StartMenuScene*>(eng::Director::getInstance()->getRunningScene()) != nullptr;
    }

    // Builds the exact text expected: own entry first, then the opponent's. The results are passed
    // as text because they stand in the report as bare words.
    static std::string report(int mine, int myTime, const char* myResult, int theirs, int theirTime,
                              const char* theirResult) {
        return "{'data':[{'rk_uid':'me-1','find_num':" + std::to_string(mine) + ",'time':" + std::to_string(myTime) +
               ",'result':" + myResult + "},{'rk_uid':'them-2','find_num':" + std::to_string(theirs) +
               ",'time':" + std::to_string(theirTime) + ",'result':" + theirResult + "}]}";
    }

    // These point into the round on the board, so a test that builds a second round has to clear
    // the list first, or index 0 would still be an apple of the old one.
    std::vector<FindNode*> applesOnBoard;
    std::vector<std::string> sent;
    std::vector<std::string> reports;
    std::int32_t wallClock = 1'800'000'000;
    double battleStart = 0;
    // Seconds since the battle's screen was built.
    double sinceStart() const { return backend->runTime() - battleStart; }
};

TEST_F(BattleScreenTest, TheOpeningHoldsTouchesForFourAndAHalfSeconds) {
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round, 4.0);
    ASSERT_NE(layer, nullptr);
    NetBattleTopView* top = layer->getTopView();
    EXPECT_EQ(top->getMyLabel()->getString(), "0/9");
    EXPECT_EQ(top->getEnemyLabel()->getString(), "0/9");
    // The clock runs from the start: after four seconds, 59 are left.
    EXPECT_EQ(top->getLeftTime(), 59);
    EXPECT_FALSE(layer->isTouchEnabled());
    // 4.0 + 0.6 passes the 4.5 seconds of the opening; the further 2.0 give the pictures time to
    // pop in before one is tapped.
    backend->runFor(0.6);
    EXPECT_TRUE(layer->isTouchEnabled());
    backend->runFor(2.0);
    tapApple(layer, 0);
    EXPECT_EQ(round->foundCount, 1);
    EXPECT_EQ(top->getMyLabel()->getString(), "1/9");
    EXPECT_EQ(sent, std::vector<std::string>{FOUND});
    // The touch area: from y 40 up, 380/480 of the window high, the board wide.
    EXPECT_EQ(layer->getDragRect().origin.y, 40);
    EXPECT_EQ(layer->getDragRect().size.height, 380);
    EXPECT_EQ(layer->getDragRect().size.width, round->width);
}

TEST_F(BattleScreenTest, TenPointsOfMovementMakeADrag) {
    struct Case {
        float dx;
        int found;
    };
    // Ten points either way still count as a tap and find the apple; at eleven the touch is a drag
    // and finds nothing.
    for (const Case& c : {Case{10, 1}, Case{-10, 1}, Case{11, 0}, Case{-11, 0}}) {
        SCOPED_TRACE(c.dx);
        applesOnBoard.clear();
        NormalFind* round = battleRound(3, 1);
        NetBattleLayer* layer = startBattle(round);
        ASSERT_NE(layer, nullptr);
        drag(onScreen(layer, *applesOnBoard[0]), c.dx);
        EXPECT_EQ(round->foundCount, c.found);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(BattleScreenTest, AStoolSlowsTheDragUntilTheBroomSweepsIt) {
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    int gold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    // Without a stool the broom sweeps nothing and costs nothing.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BESOM_USED);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), gold);

    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("55");
    backend->runFor(0.05);
    EXPECT_EQ(layer->getStoolCount(), 0u);  // it lands a tenth of a second later
    backend->runFor(0.1);
    ASSERT_EQ(layer->getStoolCount(), 1u);
    EXPECT_TRUE(Config::isBattleLayerHasJiaoShui);
    // A stool leaves a fifth of the movement, which is what turns the 50 points below into 10.
    EXPECT_FLOAT_EQ(layer->getDragFactor(), 0.2f);
    EXPECT_NE(layer->getTopView()->getBar()->getChildByTag(NetBattleTopView::RECEIVED_STOOL_TAG), nullptr);

    // A drag of 50 points moves the board 10 (it starts 10 points in from the right edge).
    float before = layer->getWorld()->getPositionX();
    backend->touchDown(1, eng::Vec2(700, 200));
    // A step after each event lets the layer see press, movement and release in frames of their
    // own.
    backend->step();
    backend->touchMove(1, eng::Vec2(650, 200));
    backend->step();
    EXPECT_FLOAT_EQ(layer->getWorld()->getPositionX(), before - 10);
    backend->touchUp(1, eng::Vec2(650, 200));
    backend->step();

    ComEventDispacher::getInstance()->dispachEvent(EVENT_BESOM_USED);
    // The gold and the flag change as soon as the broom is used; the stool count and the drag
    // factor wait for the animation.
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), gold - NetBattleLayer::BROOM_GOLD);
    EXPECT_FALSE(Config::isBattleLayerHasJiaoShui);
    // The stool sticks until the broom's animation is over.
    EXPECT_FLOAT_EQ(layer->getDragFactor(), 0.2f);
    backend->runFor(SceneFileTimes::getseconds("Scenebook/broom.sbi") + 0.1);
    EXPECT_EQ(layer->getStoolCount(), 0u);
    EXPECT_FLOAT_EQ(layer->getDragFactor(), 1.0f);
    EXPECT_EQ(layer->getTopView()->getBar()->getChildByTag(NetBattleTopView::RECEIVED_STOOL_TAG), nullptr);
}

TEST_F(BattleScreenTest, AStoolWearsOffByItself) {
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("55");
    backend->runFor(0.2);
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("55");
    backend->runFor(0.2);
    EXPECT_EQ(layer->getStoolCount(), 2u);
    float lasts = SceneFileTimes::getseconds("Scenebook/Effect/universal/universalGlue.sbi");
    // The messages came 0.2 seconds apart and 0.4 seconds have passed since the first. This brings
    // the time to lasts + 0.1 after the first and lasts - 0.1 after the second, between the two
    // ends.
    backend->runFor(lasts - 0.3);
    // The first has worn off, the second still slows the board.
    EXPECT_EQ(layer->getStoolCount(), 1u);
    EXPECT_FLOAT_EQ(layer->getDragFactor(), 0.2f);
    backend->runFor(0.3);
    EXPECT_EQ(layer->getStoolCount(), 0u);
    EXPECT_FLOAT_EQ(layer->getDragFactor(), 1.0f);
    EXPECT_FALSE(Config::isBattleLayerHasJiaoShui);
}

TEST_F(BattleScreenTest, QuickFindsAndTheGlueSendStools) {
    NormalFind* round = battleRound(6, 5);
    FindNode* eggplant = &put(*round, "117", 600, 300);  // no fruit
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    int gold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    // The third find is 4 seconds after the first, inside the window of 5, and so completes a run
    // of three.
    const int gaps[] = {0, 2, 2};  // finds at t, t+2 and t+4
    for (int i = 0; i < 3; ++i) {
        wallClock += gaps[i];
        tapApple(layer, i);
    }
    EXPECT_EQ(countOf(FOUND), 3);
    EXPECT_EQ(countOf(STOOL), 1);
    // Quick finds are graded as a combo, which in a battle gives no gold.
    EXPECT_EQ(UserData::sharedUserData()->comboCount, 2);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), gold);
    EXPECT_EQ(sent.back(), STOOL);
    EXPECT_NE(layer->getTopView()->getBar()->getChildByTag(NetBattleTopView::SENT_STOOL_TAG), nullptr);

    // A wrong tap breaks a run; the glue item sends a stool of its own.
    sent.clear();
    wallClock += 10;
    // Both in the same second, these leave a run of two open; the wrong tap below must empty it,
    // and the list at the end shows that they sent no stool themselves.
    tapApple(layer, 3);
    tapApple(layer, 4);
    EXPECT_EQ(layer->getQuickFinds().getFinds().size(), 2u);
    tap(onScreen(layer, *eggplant));
    EXPECT_TRUE(layer->getQuickFinds().getFinds().empty());
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SEND_ENEMY_GLUE);
    EXPECT_EQ(sent, (std::vector<std::string>{FOUND, FOUND, WRONG, STOOL}));
}

TEST_F(BattleScreenTest, TheEyeScrollsATargetToTheMiddle) {
    NormalFind* round = battleRound(3, 0);
    // 600 points from the right edge puts the apple out of view at the start, yet leaves more than
    // the 400 points of board needed to its right for it to reach the middle of the 800-point
    // window.
    FindNode& farApple = put(*round, "100", static_cast<int>(round->width) - 600, 150);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    ASSERT_GT(onScreen(layer, farApple).x, 800);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_EYE_USED);
    EXPECT_FLOAT_EQ(onScreen(layer, farApple).x, 400);
    EXPECT_NE(layer->getWorld()->viewForId(farApple.id)->getChildByTag(FindThingsNode::EYE_TAG), nullptr);
}

TEST_F(BattleScreenTest, AWrongTapTakesAFindBackAndTellsTheOpponent) {
    NormalFind* round = battleRound(3, 1);
    FindNode& eggplant = put(*round, "117", 600, 150);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    // At 0 a wrong tap sends nothing.
    tap(onScreen(layer, eggplant));
    EXPECT_TRUE(sent.empty());
    tapApple(layer, 0);
    // Takes the one find back: the count goes from 1 to 0, and the label and the stored score
    // follow it.
    tap(onScreen(layer, eggplant));
    EXPECT_EQ(sent, (std::vector<std::string>{FOUND, WRONG}));
    EXPECT_EQ(round->foundCount, 0);
    EXPECT_EQ(layer->getTopView()->getMyLabel()->getString(), "0/9");
    EXPECT_EQ(NetBattleData::sharedNetBattleData()->me()->getScore(), 0);
    EXPECT_EQ(UserData::sharedUserData()->comboCount, 0);
}

TEST_F(BattleScreenTest, ALeiFengFindCountsEveryPictureOfItsSlot) {
    NormalFind* round = battleRound(2, 0);
    FindNode& leiFeng = put(*round, "6", 400, 150);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    tap(onScreen(layer, leiFeng));
    EXPECT_EQ(round->foundCount, 2);
    // One message goes out per picture and not per tap, because the receiving side adds one find
    // for each message it gets.
    EXPECT_EQ(countOf(FOUND), 2);
    EXPECT_EQ(layer->getTopView()->getMyLabel()->getString(), "2/9");
    EXPECT_EQ(NetBattleData::sharedNetBattleData()->me()->getScore(), 2);
}

TEST_F(BattleScreenTest, TheOpponentsCountFollowsItsMessages) {
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    NetBattleTopView* top = layer->getTopView();
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("22");  // at 0 it stays 0
    // Counted one by one from 0: 1, 2, still 2 for the unknown 99, 3, and back to 2 for the 22.
    for (const char* code : {"11", "11", "99", "11", "22"}) Java_com_tavor_org_KIVU_onNetBattleMessageReceived(code);
    EXPECT_EQ(top->getEnemyCount(), 2);
    // The label follows a fifth of a second later.
    EXPECT_EQ(top->getEnemyLabel()->getString(), "0/9");
    backend->runFor(0.3);
    EXPECT_EQ(top->getEnemyLabel()->getString(), "2/9");
    EXPECT_EQ(NetBattleData::sharedNetBattleData()->enemy()->getScore(), 2);
    EXPECT_TRUE(reports.empty());
}

// ---- the ends ----------------------------------------------------------------------------------

TEST_F(BattleScreenTest, FindsTheOpponentMadeWhileTheScreenLoadedAreShown) {
    // Arrives before there is a round or a layer, so the count has to be kept outside the screen
    // and picked up when it opens.
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTopView()->getEnemyLabel()->getString(), "1/9");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    backend->runFor(0.3);
    EXPECT_EQ(layer->getTopView()->getEnemyLabel()->getString(), "2/9");
}

TEST_F(BattleScreenTest, NineFindsEndTheBattleWithTheTimeLeft) {
    // The first slot alone asks for nine, so nine apples finish the battle without the other two
    // slots.
    NormalFind* round = battleRound(9, 9);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 3; ++i) Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    // 63 − 43 = 20 seconds left.
    backend->runFor(43 - sinceStart());
    ASSERT_EQ(layer->getTopView()->getLeftTime(), 20);
    // The report still has 20 seconds, so the nine taps have to be over before the next tick.
    for (int i = 0; i < 9; ++i) tapApple(layer, i);
    EXPECT_EQ(countOf(FOUND), 9);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], report(9, 20, "true", 3, 20, "false"));
    EXPECT_EQ(linesStartingWith("battle over: player finished"), 1);
    backend->runFor(1.0);
    EXPECT_TRUE(backOnStartMenu());
    // The clock of the battle left behind reports nothing more.
    backend->runFor(25);
    // 25 seconds are more than the 20 that were left, so a clock still running would have sent its
    // own report by now.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(BattleScreenTest, TheOpponentsNinthFindEndsTheBattleOnce) {
    NormalFind* round = battleRound(3, 1);
    NetBattleLayer* layer = startBattle(round);
    ASSERT_NE(layer, nullptr);
    tapApple(layer, 0);
    // Two finds in the same frame: both are on their way to the label when the ninth lands.
    for (int i = 0; i < 10; ++i) Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    backend->runFor(0.3);
    ASSERT_EQ(reports.size(), 1u);
    // The battle's 63 seconds less the six whole seconds of the opening and
    // the settling; both sides are reported with this player's clock. The
    // tenth find was on its way when the ninth ended the battle and is
    // counted; past nine is a completed count, so the opponent has won.
    int left = 63 - 6;
    EXPECT_EQ(reports[0], report(1, left, "false", 10, left, "true"));
    EXPECT_EQ(linesStartingWith("battle over: opponent finished"), 1);
    backend->runFor(1.0);
    EXPECT_TRUE(backOnStartMenu());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(BattleScreenTest, TheClockDecidesByTheCountAndTheLastFind) {
    struct Case {
        const char* what;
        int mine, theirs;
        bool iFoundLast;
        const char* myResult;
        const char* theirResult;
    };
    // The higher count wins, whoever found last, as 2 to 5 shows. An equal count goes to the side
    // with the last find, and 0 to 0, with no find at all, to nobody.
    for (const Case& c : {Case{"4 to 4, I found last", 4, 4, true, "true", "false"},
                          Case{"4 to 4, they found last", 4, 4, false, "false", "true"},
                          Case{"0 to 0", 0, 0, false, "false", "false"},
                          Case{"2 to 5", 2, 5, true, "false", "true"}}) {
        SCOPED_TRACE(c.what);
        reports.clear();
        applesOnBoard.clear();
        Java_com_tavor_org_KIVU_initMyAndEnemyInfo("me-1");
        Java_com_tavor_org_KIVU_setMyAndEnemyInfo("", "them-2", "");
        NormalFind* round = battleRound(6, 5);
        NetBattleLayer* layer = startBattle(round);
        ASSERT_NE(layer, nullptr);
        auto theirFinds = [&] {
            for (int i = 0; i < c.theirs; ++i) Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
        };
        // The opponent's finds go in before or after mine, which is what decides who found last.
        if (c.iFoundLast) theirFinds();
        for (int i = 0; i < c.mine; ++i) tapApple(layer, i);
        if (!c.iFoundLast) theirFinds();
        // 64 ticks from the start.
        backend->runFor(63.5 - sinceStart());
        // At 63.5 seconds the clock stands at 0, but 63 ticks do not end the battle; the 64th,
        // within the next second, does.
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(layer->getEnd(), NetBattleLayer::End::None);
        backend->runFor(1.0);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], report(c.mine, 0, c.myResult, c.theirs, 0, c.theirResult));
        backend->runFor(0.5);
        EXPECT_TRUE(backOnStartMenu());
        eng::Director::getInstance()->reset();
    }
}

}  // namespace
