// The item bar in a running round: what each item needs before it does
// anything, what it costs, and the free use after a guide.

#include "RoundScreenSupport.h"

#include "View/Dialog/ShopDialog.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "View/FindCore/FindThingsConditionTfView.h"
#include "View/FindCore/FindToolBarView.h"
#include "engine/core/Scene.h"
#include "engine/widgets/LabelTTF.h"

namespace {

// The names the bar's items go by, which are also their keys in FindToolBarItem::prices().
const std::string& EYE = FindToolBarItem::TOOLBAR_ITEM_EYE;
const std::string& TIME = FindToolBarItem::TOOLBAR_ITEM_TIME;
const std::string& BESOM = FindToolBarItem::TOOLBAR_ITEM_BESOM;

class ToolBarTest : public RoundScreenTest {
protected:
    FindLayer* startWith(bool withTarget, int gold, std::vector<FindCondition> conditions = {}) {
        NormalFind* round = makeRound("102");
        round->guanka->conditions = std::move(conditions);
        round->finding[0] = {"水果", 3};
        put(*round, withTarget ? "100" : "117", 300, 150);
        UserData::sharedUserData()->setAttrValue(UserData::GOLD, gold);
        return start(round);
    }
    int gold() const { return UserData::sharedUserData()->getAttrValue(UserData::GOLD); }
    static FindToolBarItem* findEye(eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* item = dynamic_cast<FindToolBarItem*>(child); item && item->getName() == EYE) return item;
            if (FindToolBarItem* found = findEye(child)) return found;
        }
        return nullptr;
    }
    void press(FindLayer* layer, const std::string& name) {
        layer->getToolBar()->toolBarOnClick(name, FindToolBarItem::prices().at(name));
        backend->step();
    }
    // A press, and then long enough for the item's effect to have played.
    void use(FindLayer* layer, const std::string& name) {
        press(layer, name);
        backend->runFor(0.6);
    }
};

// An item is charged and counted only if it had an effect: both refused uses leave the gold at
// 1000 and the counters at 0.
TEST_F(ToolBarTest, ItemsThatFindNothingToDoCostNothing) {
    FindLayer* layer = startWith(false, 1000);
    ASSERT_NE(layer, nullptr);
    use(layer, EYE);     // no target on the board
    use(layer, BESOM);   // no bad effect on the board
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(layer->getAnalytics().use_eye, 0);
    EXPECT_EQ(layer->getAnalytics().use_broom, 0);

    // Glue is a bad effect the broom can remove, so the same press that was refused above now goes
    // through and costs 180.
    layer->getEffects()->addGlue(eng::Vec2(300, 200));
    use(layer, BESOM);
    EXPECT_EQ(gold(), 1000 - 180);
    EXPECT_EQ(layer->getAnalytics().use_broom, 1);
}

TEST_F(ToolBarTest, TheEyeAndTheTimeItemArePaidForAndDoTheirWork) {
    FindLayer* layer = startWith(true, 1000, {{GuanKa::CONDITION_USE_DAOJU, 2, 0}});
    ASSERT_NE(layer, nullptr);
    int left = layer->getTopView()->getLeftTime();
    press(layer, TIME);
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(layer->getTopView()->getLeftTime(), left + 30);
    backend->runFor(0.6);
    use(layer, EYE);
    EXPECT_EQ(gold(), 500);
    FindThingsNode* target = static_cast<FindThingsNode*>(layer->getWorld()->getThingsArr()->firstObject());
    EXPECT_NE(target->getChildByTag(FindThingsNode::EYE_TAG), nullptr);
    EXPECT_EQ(layer->getAnalytics().use_money, 500);  // gold value of the items used
    // Both uses count for the item condition.
    EXPECT_TRUE(layer->getTopView()->check_Have_Use_Daoju());
}

// A double or triple click is the player's habit, not three purchases: one
// press while the item's last use still plays charges nothing more.
TEST_F(ToolBarTest, RapidPressesOnAnItemAreOneUseAndOneCharge) {
    FindLayer* layer = startWith(true, 2000);
    ASSERT_NE(layer, nullptr);
    layer->getEffects()->addGlue(eng::Vec2(300, 200));
    int expected = 2000;
    for (const std::string& name : {EYE, TIME, BESOM}) {
        SCOPED_TRACE(name);
        const int left = layer->getTopView()->getLeftTime();
        for (int i = 0; i < 3; ++i) {
            press(layer, name);
            backend->runFor(0.05);
        }
        expected -= FindToolBarItem::prices().at(name);
        EXPECT_EQ(gold(), expected);
        // The clock may tick once in these 0.2 s.
        if (name == TIME) {
            EXPECT_NEAR(layer->getTopView()->getLeftTime(), left + 30, 1) << "one item's seconds";
        }
        backend->runFor(0.6);
    }
    EXPECT_EQ(layer->getAnalytics().use_eye, 1);
    EXPECT_EQ(layer->getAnalytics().use_time, 1);
    EXPECT_EQ(layer->getAnalytics().use_broom, 1);
    // Once the effect has played, a new press is a new use.
    use(layer, TIME);
    EXPECT_EQ(gold(), expected - 300);
    EXPECT_EQ(layer->getAnalytics().use_money, 2000 - gold());
}

// The guided uses cost nothing, so the round's result reports no gold spent.
TEST_F(ToolBarTest, FreeGuidedUsesReportNoGoldSpent) {
    FindLayer* layer = startWith(true, 1000);
    ASSERT_NE(layer, nullptr);
    FindToolBarView* bar = layer->getToolBar();
    bar->actionJiHuo(1);
    use(layer, EYE);
    bar->actionJiHuo(2);
    use(layer, TIME);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(layer->getAnalytics().use_eye, 1);
    EXPECT_EQ(layer->getAnalytics().use_time, 1);
    EXPECT_EQ(layer->getAnalytics().use_money, 0);
    EXPECT_EQ(layer->getBiData().front(), 0) << "the result text's use_money";
    use(layer, TIME);
    EXPECT_EQ(layer->getBiData().front(), 300);
}

// The time item costs 300, so 100 gold is too little both times; only the time left on the clock
// differs between the two presses.
TEST_F(ToolBarTest, ShortOfGoldTheShopOpensExceptInTheLastSeconds) {
    FindLayer* layer = startWith(true, 100);
    ASSERT_NE(layer, nullptr);
    use(layer, TIME);
    EXPECT_EQ(linesStartingWith("shop wanted: gold is short"), 1);
    EXPECT_EQ(gold(), 100);
    // The shop opens over the round.
    bool shopOpen = false;
    for (eng::Node* child : layer->getChildren()) shopOpen |= dynamic_cast<ShopDialog*>(child) != nullptr;
    EXPECT_TRUE(shopOpen);
    FindThingTimeViewNode* clock = layer->getTopView()->getTimeView();
    // Adding the difference sets the clock to exactly 1 whatever it shows: at 80 seconds this adds
    // -79.
    clock->addTime(1 - clock->getLeftTime());
    use(layer, TIME);
    // Still one line in total, so the second press did not ask for the shop, and the unchanged
    // clock shows it did not sell the item either.
    EXPECT_EQ(linesStartingWith("shop wanted"), 1);
    EXPECT_EQ(clock->getLeftTime(), 1);
}

TEST_F(ToolBarTest, ALostRoundSellsNoMoreItems) {
    // One error allowed: the wrong tap loses the round with time on the clock.
    FindLayer* layer = startWith(false, 1000, {{GuanKa::CONDITION_ERROR_LESS, 1, 0}});
    ASSERT_NE(layer, nullptr);
    // makeRound restarts the ids at 0 and put() uses layer 0 by default, so this is the one
    // picture on the board. It is not a target, which makes the tap an error.
    tap(onScreen(layer, *layer->getRound()->findNode(0, 0)));
    ASSERT_TRUE(layer->isLoseShown());
    ASSERT_GT(layer->getTopView()->getLeftTime(), 2);  // enough that the clock itself refuses nothing
    use(layer, TIME);
    EXPECT_EQ(gold(), 1000);
}

TEST_F(ToolBarTest, AfterAGuideTheNextUseIsFree) {
    FindLayer* layer = startWith(true, 0);
    ASSERT_NE(layer, nullptr);
    FindToolBarView* bar = layer->getToolBar();
    bar->actionJiHuo(2);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("TWOFINDITEM"), 1);
    int left = layer->getTopView()->getLeftTime();
    press(layer, TIME);
    EXPECT_EQ(layer->getTopView()->getLeftTime(), left + 30);
    backend->runFor(0.6);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(linesStartingWith("shop wanted"), 0);
    use(layer, TIME);  // only the one
    EXPECT_EQ(linesStartingWith("shop wanted"), 1);
}

TEST_F(ToolBarTest, TheGoldCounterCountsUpLargeChanges) {
    FindLayer* layer = startWith(true, 500);
    ASSERT_NE(layer, nullptr);
    FindToolBarView* bar = layer->getToolBar();
    EXPECT_EQ(bar->getShownGold(), 500);
    UserData::sharedUserData()->addAttrValue(UserData::GOLD, 3);  // tells the bar (EVENT_GOLD_CHANGED)
    EXPECT_EQ(bar->getShownGold(), 503);
    EXPECT_FALSE(bar->isGoldAnimating());
    UserData::sharedUserData()->addAttrValue(UserData::GOLD, -100);
    EXPECT_TRUE(bar->isGoldAnimating());
    EXPECT_EQ(bar->getShownGold(), 503);
    backend->runFor(0.9);
    EXPECT_FALSE(bar->isGoldAnimating());
    EXPECT_EQ(bar->getShownGold(), 403);
}

TEST_F(ToolBarTest, InABattleEachItemServesThreeTimes) {
    std::unique_ptr<NormalFind> round(makeRound("102"));
    round->finding[0] = {"水果", 3};
    put(*round, "100", 300, 150);
    UserData::sharedUserData()->setAttrValue(UserData::GOLD, 5000);
    eng::RefPtr<FindSceneTopView> top(FindSceneTopView::create(round.get()));
    eng::RefPtr<FindToolBarView> bar(FindToolBarView::create());
    bar->initialize(FindCoreEffect::create(), round.get(), true);
    bar->topView = top.get();
    bar->setResume();
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    backend->step();
    scene->addChild(bar.get());
    backend->runFor(1.2);  // the bar's pop-in
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        bar->toolBarOnClick(EYE, 200);
        EXPECT_EQ(bar->getUses(EYE), std::min(press, 3));
        EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), 5000 - 200 * std::min(press, 3));
        backend->runFor(1.0);  // the eye's effect plays, and any limit text goes
    }

    // On screen the locked button still answers a press with the limit text.
    FindToolBarItem* eye = findEye(bar.get());
    ASSERT_NE(eye, nullptr);
    auto limitTexts = [eye] {
        int n = 0;
        for (eng::Node* child : eye->getChildren()) n += dynamic_cast<eng::LabelTTF*>(child) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(limitTexts(), 0);
    eng::Vec2 centre = eye->convertToWorldSpace(eng::Vec2(0, 0));
    backend->touchDown(1, centre);
    backend->step();
    backend->touchUp(1, centre);
    backend->step();
    EXPECT_EQ(limitTexts(), 1);
    EXPECT_EQ(bar->getUses(EYE), 3);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue(UserData::GOLD), 5000 - 600);
}

}  // namespace
