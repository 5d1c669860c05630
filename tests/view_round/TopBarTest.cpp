// The top bar's timing rules with the clock driven by hand: combo grading,
// the condition countdowns, the clock's penalty and the pause button.

#include "RoundScreenSupport.h"

#include "View/FindCore/FindThingTimeViewNode.h"
#include "View/FindCore/FindThingsTtfView.h"
#include "services/texts/LangFactory.h"
#include "engine/widgets/LabelTTF.h"
#include "View/FindCore/FindThingsConditionTfView.h"
#include "services/events/ComEventDispacher.h"
#include "engine/core/Scene.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"

namespace {

// Counts the round-lost and pause events.
class EventCounter : public eng::Ref {
public:
    // Both registrations go to the shared dispatcher, which outlives the test. Each target, event
    // and selector given here has to be removed again with the same three values in the
    // destructor.
    EventCounter() {
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_ROUND_LOST, callfunc_selector(EventCounter::lost));
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_ROUND_PAUSE, callfunc_selector(EventCounter::paused));
    }
    // The tests keep the counter on the stack, so a registration left behind would have the
    // dispatcher call into a dead object during a later test.
    ~EventCounter() override {
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_ROUND_LOST, callfunc_selector(EventCounter::lost));
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_ROUND_PAUSE,
                                                              callfunc_selector(EventCounter::paused));
    }
    void lost() { ++losses; }
    void paused() { ++pauses; }
    int losses = 0;
    int pauses = 0;
};

// Counts the item hints of one kind the round is asked for.
class HintWatcher : public eng::Ref {
public:
    // In the initialiser list the inner kind is the parameter, which is moved into the member of
    // the same name.
    explicit HintWatcher(std::string kind) : kind(std::move(kind)) {
        eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(HintWatcher::seen), "JIHUODAOJU");
    }
    ~HintWatcher() override { eng::NotificationCenter::getInstance().removeAllObservers(this); }
    // The notification carries the item's name as its object. Anything that is not a StringObject
    // with exactly this text, null included, is left uncounted, so one watcher sees one kind only.
    void seen(eng::Ref* name) {
        if (auto* text = dynamic_cast<eng::StringObject*>(name); text && text->getString() == kind) ++count;
    }
    std::string kind;
    int count = 0;
};

// The bar is created from a raw pointer to the round. Members are destroyed in reverse order, so
// keep round declared before bar: the fixture then drops its bar reference while the round still
// exists.
class TopBarTest : public RoundScreenTest {
protected:
    // A top bar for the level with the given extra conditions.
    FindSceneTopView* topBarFor(const std::string& levelId, std::vector<FindCondition> conditions) {
        // Conditions and wanted things are filled in before the bar is created from the round. The
        // condition views keep the order of the list, which is what lets condition(i) find them by
        // index.
        round.reset(makeRound(levelId));
        round->guanka->conditions = std::move(conditions);
        round->finding[0] = {"水果", 3};
        bar = eng::RefPtr<FindSceneTopView>(FindSceneTopView::create(round.get()));
        return bar.get();
    }
    // Runs the bar's own timers from now on.
    void onStage(FindSceneTopView* top) {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        backend->step();
        scene->addChild(top);
    }
    // Each call of checkConditionTime stands for one second. No frame is stepped, so the bar's own
    // timers add nothing to the count.
    static void seconds(FindSceneTopView* top, int n) {
        for (int i = 0; i < n; ++i) top->checkConditionTime();
    }
    FindThingsConditionTfView* condition(std::size_t i) const { return bar->getConditionViews().at(i); }

    std::unique_ptr<NormalFind> round;
    eng::RefPtr<FindSceneTopView> bar;
};

// The rows run in order on one bar, and each builds on the state left by the one before. Finds
// under 5 seconds raise the combo and pay 3, 4, 5 and then stay at 5. From 5 to 9 seconds a find
// pays 2 and resets the combo, and at 10 it pays nothing.
TEST_F(TopBarTest, FindsAreGradedBySpeed) {
    struct Find {
        int secondsBefore;
        bool wrongTapBefore;
        int bonus;
        int combo;
        int grade;
    };
    FindSceneTopView* top = topBarFor("102", {});
    UserData* user = UserData::sharedUserData();
    // The user data is shared between tests, and the first row expects its combo to go from 0 to
    // 1.
    user->comboCount = 0;
    user->speedGrade = 0;
    const Find finds[] = {
        {4, false, 3, 1, 1}, {4, false, 4, 2, 1}, {4, false, 5, 3, 1}, {4, false, 5, 4, 1},
        {4, true, 0, 4, 1},   // a wrong tap in between: no bonus, nothing changes
        {5, false, 2, 0, 2},  // 5 to 9 seconds: good, and the combo is over
        {9, false, 2, 0, 2},  {10, false, 0, 0, 0}, {0, false, 3, 1, 1},
    };
    for (const Find& f : finds) {
        SCOPED_TRACE(testing::Message() << f.secondsBefore << (f.wrongTapBefore ? " after a wrong tap" : ""));
        seconds(top, f.secondsBefore);
        if (f.wrongTapBefore) top->onFindError();
        EXPECT_EQ(top->checkLianji(), f.bonus);
        EXPECT_EQ(user->comboCount, f.combo);
        EXPECT_EQ(user->speedGrade, f.grade);
        // The check restarts the measurement even when it pays no bonus, so secondsBefore counts
        // from the previous row, not from the start.
        EXPECT_EQ(top->getSecondsSinceFind(), 0);
    }
    // The speed gold is handed out once.
    seconds(top, 1);
    // The last row left the combo at 1, so this find makes it 2 and is worth 4. The getter returns
    // that 4 without the 3 of the row before, and reading it clears it.
    top->checkLianji();
    EXPECT_EQ(user->getgold_on_shensu(), 4);
    EXPECT_EQ(user->getgold_on_shensu(), 0);
}

TEST_F(TopBarTest, LongEnglishNamesAreSetSmallerToStayInTheirColumns) {
    // The language is set before the bar is created, because the labels get their text and scale
    // then. It is a global setting, so the test puts Chinese back at the end.
    ASSERT_TRUE(LangFactory::sharedLangFactory()->setLanguage(LangFactory::EN));
    round.reset(makeRound("110"));
    round->finding[0] = {"日用品", 3};
    round->finding[1] = {"鞋帽", 2};
    round->finding[2] = {"苹果", 1};
    bar = eng::RefPtr<FindSceneTopView>(FindSceneTopView::create(round.get()));
    const std::vector<FindThingsTtfView*>& slots = bar->getSlotViews();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->getNameLabel()->getString(), "household items");
    EXPECT_EQ(slots[2]->getNameLabel()->getString(), "apple");
    const float column = slots[1]->getPositionX() - slots[0]->getPositionX();
    for (FindThingsTtfView* slot : slots) {
        eng::LabelTTF* name = slot->getNameLabel();
        // The content size does not include the scale, so name, gap and count are scaled together.
        // A name 175 wide at scale 0.5 takes (175 + 25) * 0.5 = 100.
        const float shown = (name->getContentSize().width + 5 + 20) * name->getScale();  // the count is under 20
        EXPECT_LE(shown, column) << name->getString();
    }
    EXPECT_LT(slots[0]->getNameLabel()->getScale(), 1.0f);
    EXPECT_EQ(slots[2]->getNameLabel()->getScale(), 1.0f) << "a short name keeps its size";
    LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
}

// In number mode the bar has an equation view in place of the slots. A hidden number is drawn as
// "?", while the sum stays visible even when both parts are hidden.
TEST_F(TopBarTest, TheEquationShowsWhatIsKnownAndAsksForTheRest) {
    round.reset(makeRound("122"));
    ASSERT_TRUE(round->isNumberMode());
    round->numberSum = 7;
    round->finding[0] = {NormalFind::FIND_NUMBER_VISIBILITY_SHOW, 3};
    round->finding[1] = {NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN, 4};
    bar = eng::RefPtr<FindSceneTopView>(FindSceneTopView::create(round.get()));
    ASSERT_NE(bar->getNumberView(), nullptr);
    EXPECT_TRUE(bar->getSlotViews().empty());
    EXPECT_EQ(bar->getNumberView()->getTexts(), (std::vector<std::string>{"7 = ", "3", "+", "?"}));
    // Changing the round alone does not redraw anything; updateFindingThings reads the entry again
    // and rebuilds the texts.
    round->finding[0].caty = NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN;
    bar->updateFindingThings(false, false);
    EXPECT_EQ(bar->getNumberView()->getTexts(), (std::vector<std::string>{"7 = ", "?", "+", "?"}));
}

// With a limit of 6, six ticks without a find bring the count to 0 and the seventh loses the
// round. A find before that sets it back to 6. Pausing is allowed with 4 left but refused with 2.
TEST_F(TopBarTest, FindWithinSecondsCountsDownAndRestartsOnEachFind) {
    EventCounter events;
    FindSceneTopView* top = topBarFor("102", {{GuanKa::CONDITION_RIGHT_IN_SECONDS, 6, 0}});
    FindThingsConditionTfView* view = condition(0);
    seconds(top, 2);
    EXPECT_EQ(view->getCount(), 4);
    EXPECT_TRUE(view->isWarning());
    EXPECT_TRUE(view->canPause());
    top->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
    EXPECT_EQ(view->getCount(), 6);
    EXPECT_FALSE(view->isWarning());
    seconds(top, 4);
    EXPECT_EQ(view->getCount(), 2);
    EXPECT_FALSE(view->canPause());
    seconds(top, 2);
    EXPECT_EQ(events.losses, 0);  // at 0 it still holds
    seconds(top, 1);
    EXPECT_EQ(events.losses, 1);
    EXPECT_EQ(view->getCount(), 0);
    EXPECT_TRUE(view->isFailed());
    // The failed state sticks: further ticks neither take the count below 0 nor send the event
    // again.
    seconds(top, 3);
    EXPECT_EQ(events.losses, 1);  // one failure is reported once
}

// The condition asks for 3 finds in every 12 seconds. Finds lower the count but leave the seconds
// running; only completing the set restores both values.
TEST_F(TopBarTest, FindsWithinSecondsRestartTheirCycleWithTheStartingValues) {
    EventCounter events;
    FindSceneTopView* top = topBarFor("102", {{GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, 3, 12}});
    FindThingsConditionTfView* view = condition(0);
    seconds(top, 5);
    EXPECT_EQ(view->getSeconds(), 7);
    EXPECT_TRUE(view->isWarning());
    top->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    top->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    EXPECT_EQ(view->getCount(), 1);
    EXPECT_EQ(view->getSeconds(), 7);
    // A Lei Feng completion credits every find it made.
    round->leiFengCount = 2;
    // One find is missing and two are credited. The surplus is not carried over: the new cycle
    // starts at the full 3, not at 2.
    top->checkCondition(GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS, true);
    round->leiFengCount = 0;
    EXPECT_EQ(view->getCount(), 3);
    EXPECT_EQ(view->getSeconds(), 12);
    seconds(top, 12);
    EXPECT_EQ(events.losses, 0);
    // As with the single countdown, 0 still holds, so the thirteenth tick is the one that loses.
    seconds(top, 1);
    EXPECT_EQ(events.losses, 1);
}

// Two errors are allowed to be counted and the second loses the round. The item condition is met
// by one use, and a further use leaves its count at 0 instead of going negative.
TEST_F(TopBarTest, ErrorsAndItemConditions) {
    EventCounter events;
    FindSceneTopView* top = topBarFor(
        "102", {{GuanKa::CONDITION_ERROR_LESS, 2, 0}, {GuanKa::CONDITION_USE_DAOJU, 1, 0}});
    EXPECT_FALSE(top->check_Have_Use_Daoju());
    top->checkCondition(GuanKa::CONDITION_ERROR_LESS, false);
    EXPECT_EQ(events.losses, 0);
    top->checkCondition(GuanKa::CONDITION_USE_DAOJU, true);
    EXPECT_TRUE(top->check_Have_Use_Daoju());
    top->checkCondition(GuanKa::CONDITION_USE_DAOJU, true);
    EXPECT_EQ(condition(1)->getCount(), 0);
    top->checkCondition(GuanKa::CONDITION_ERROR_LESS, false);
    EXPECT_EQ(events.losses, 1);
    std::vector<bool> flags;
    top->getConditionInfo(round->guanka, &flags);
    // The flags follow the order of the conditions, and true marks the failed one: the errors ran
    // out, the item was used.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

// The penalty stops at 0, since 5 - 8 would be -3. The main condition counts as failed at once,
// but the loss event waits for the clock's next tick.
TEST_F(TopBarTest, APenaltyToZeroLosesAtTheNextTick) {
    EventCounter events;
    FindSceneTopView* top = topBarFor("102", {});
    FindThingTimeViewNode* clock = top->getTimeView();
    clock->play();
    // Adding the difference sets the clock to exactly 5 whatever time the level gives: with 60
    // left it adds -55.
    clock->addTime(5 - clock->getLeftTime());
    top->addTime(-8);
    EXPECT_EQ(top->getLeftTime(), 0);
    EXPECT_TRUE(top->getIsMainConditionFaile());
    EXPECT_EQ(events.losses, 0);
    clock->updateTime(1);
    EXPECT_EQ(events.losses, 1);
    EXPECT_EQ(clock->getState(), FindThingTimeViewNode::STOPPED);
    clock->play();  // a stopped clock does not start again
    EXPECT_EQ(clock->getState(), FindThingTimeViewNode::STOPPED);
}

TEST_F(TopBarTest, APenaltyToZeroStillLosesAfterAPause) {
    // A guide or a reward dialog may pause the clock before its next tick.
    EventCounter events;
    FindSceneTopView* top = topBarFor("102", {});
    FindThingTimeViewNode* clock = top->getTimeView();
    onStage(top);
    top->setResume();
    clock->addTime(5 - clock->getLeftTime());
    top->addTime(-8);
    top->setPause();
    // Two seconds pass in four frames, enough for a tick if the clock were still running.
    backend->stepWith(0.5, 4);
    EXPECT_EQ(events.losses, 0);
    // Resuming has to restart a clock that already shows 0, because the loss is only reported by a
    // tick.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME);
    EXPECT_EQ(clock->getState(), FindThingTimeViewNode::RUNNING);
    backend->stepWith(0.5, 3);
    EXPECT_EQ(events.losses, 1);
    EXPECT_EQ(clock->getState(), FindThingTimeViewNode::STOPPED);
}

// Each refusal is tested with the other reason out of the way: first the condition is low while
// the clock has time, then a find restores the condition and the clock is cut to 2.
TEST_F(TopBarTest, ThePauseButtonWaitsForSafeMoments) {
    EventCounter events;
    FindSceneTopView* top = topBarFor("102", {{GuanKa::CONDITION_RIGHT_IN_SECONDS, 4, 0}});
    top->getTimeView()->play();
    top->findPauseCallback(nullptr);
    EXPECT_EQ(events.pauses, 1);
    top->getTimeView()->play();
    seconds(top, 2);  // the condition is down to 2
    top->findPauseCallback(nullptr);
    EXPECT_EQ(events.pauses, 1);
    top->checkCondition(GuanKa::CONDITION_RIGHT_IN_SECONDS, true);
    top->getTimeView()->addTime(2 - top->getLeftTime());  // the last seconds
    top->findPauseCallback(nullptr);
    EXPECT_EQ(events.pauses, 1);
}

// A stored value of 0 means the item has not been introduced yet. The attribute is set before the
// bar exists, and the watcher is listening before the bar's timers start.
TEST_F(TopBarTest, TheItemHintsAreOfferedOnlyToNewPlayers) {
    struct Case {
        const char* attribute;
        int value;
        int hints;
    };
    for (const Case& c : {Case{"ONEFINDITEM", 0, 1}, Case{"ONEFINDITEM", 1, 0}}) {
        SCOPED_TRACE(c.value);
        UserData::sharedUserData()->setAttrValue(c.attribute, c.value);
        FindSceneTopView* top = topBarFor("102", {});
        HintWatcher watcher("HUOYAN");
        onStage(top);
        // Sixty half-second frames make 30 seconds without a find, and the hint still comes only
        // once.
        backend->stepWith(0.5, 60);
        EXPECT_EQ(watcher.count, c.hints);
    }
    // The time item is suggested once, under ten seconds, unless introduced.
    for (int introduced : {0, 1}) {
        SCOPED_TRACE(introduced);
        UserData::sharedUserData()->setAttrValue("TWOFINDITEM", introduced);
        FindSceneTopView* top = topBarFor("102", {});
        HintWatcher watcher("ADDTIME");
        FindThingTimeViewNode* clock = top->getTimeView();
        clock->play();
        clock->addTime(12 - clock->getLeftTime());
        onStage(top);
        // Seven seconds take the clock from 12 to about 5. Several ticks fall under ten seconds,
        // so a count of 1 shows that the hint is not repeated on each of them.
        backend->stepWith(0.5, 14);
        EXPECT_EQ(watcher.count, introduced ? 0 : 1);
    }
}

}  // namespace
