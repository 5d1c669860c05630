// The battle's clock and the run of quick finds that sends a stool: plain
// rules, stepped by hand.

#include <gtest/gtest.h>

#include <vector>

#include "View/Battle/NetBattleTimeView.h"
#include "View/Battle/QuickFindRun.h"
#include "services/events/ComEventDispacher.h"
#include "engine/backend/Headless.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"

namespace {

// Counts time-up events for as long as it lives. The dispatcher is shared by the whole process, so
// the destructor has to take the listener out again, or a later event could reach a dead object.
class TimeUpRecorder : public eng::Ref {
public:
    TimeUpRecorder() {
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_BATTLE_TIME_UP,
                                                           callfunc_selector(TimeUpRecorder::timeUp));
    }
    ~TimeUpRecorder() override {
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_BATTLE_TIME_UP,
                                                              callfunc_selector(TimeUpRecorder::timeUp));
    }
    void timeUp() { ++count; }
    int count = 0;
};

// The bar shows min(63 - tick, 60) / 60: ticks 1 to 3 leave 62, 61 and 60 seconds and a full bar,
// tick 4 leaves 59 / 60. Zero is reached on tick 63 without an event; only tick 64 reports the end
// and stops the clock.
TEST(BattleClock, FullForThreeTicksThenShrinksAndEndsAfterSixtyFour) {
    eng::Director::getInstance()->reset();
    eng::HeadlessBackend backend(800, 480);
    TimeUpRecorder recorder;
    eng::RefPtr<NetBattleTimeView> clock(NetBattleTimeView::create());
    ASSERT_NE(clock->getBar(), nullptr);
    for (int tick = 1; tick <= 63; ++tick) {
        clock->tick(1);
        SCOPED_TRACE(tick);
        if (tick <= 3) {
            EXPECT_FLOAT_EQ(clock->getBar()->getScaleX(), 1.0f);
        }
        EXPECT_FLOAT_EQ(clock->getBar()->getScaleX(), (63 - tick > 60 ? 60 : 63 - tick) / 60.0f);
        EXPECT_EQ(recorder.count, 0);
    }
    EXPECT_EQ(clock->getLeftTime(), 0);
    clock->tick(1);
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(clock->getLeftTime(), 0);
    EXPECT_FLOAT_EQ(clock->getBar()->getScaleX(), 0.0f);
    EXPECT_FALSE(clock->isRunning());
    // Ticks that were already due change nothing once it has stopped.
    clock->tick(1);
    EXPECT_EQ(recorder.count, 1);
    // The view is released before the director is reset, while the backend is still alive.
    clock.reset();
    eng::Director::getInstance()->reset();
}

// A find up to 4 seconds after the last raises the combo and gives grade 1, 5 to 9 seconds clear
// the combo with grade 2, and 10 seconds clear both. Gold is compared with its starting value
// because the player record is shared.
TEST(BattleClock, GradesFindsBySecondsSinceTheLastWithoutBonus) {
    eng::Director::getInstance()->reset();
    eng::HeadlessBackend backend(800, 480);
    UserData* user = UserData::sharedUserData();
    user->comboCount = 0;
    user->speedGrade = 0;
    int gold = user->getAttrValue(UserData::GOLD);
    eng::RefPtr<NetBattleTimeView> clock(NetBattleTimeView::create());
    // The first find is never graded.
    clock->tick(1);
    clock->checkLianji();
    EXPECT_EQ(user->comboCount, 0);
    EXPECT_EQ(user->speedGrade, 0);
    struct Case {
        int seconds;
        int combo, grade;
    };
    // The rows build on each other: the second expects combo 2 only because the first left 1, and
    // the last climbs to 1 again from the 0 before it.
    for (const Case& c : {Case{4, 1, 1}, Case{2, 2, 1}, Case{5, 0, 2}, Case{9, 0, 2}, Case{10, 0, 0}, Case{0, 1, 1}}) {
        SCOPED_TRACE(c.seconds);
        for (int i = 0; i < c.seconds; ++i) clock->tick(1);
        clock->checkLianji();
        EXPECT_EQ(user->comboCount, c.combo);
        EXPECT_EQ(user->speedGrade, c.grade);
    }
    // A wrong tap: the next find starts over ungraded.
    clock->setFirstFind();
    // No second has passed, so a graded find would raise the combo to 2; it stays at the 1 left by
    // the last row.
    clock->checkLianji();
    EXPECT_EQ(user->comboCount, 1);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), gold);
    clock.reset();
    eng::Director::getInstance()->reset();
}

TEST(QuickFinds, ThreeFindsWithinFiveSecondsOfTheFirstSendOneStool) {
    struct Case {
        const char* what;
        std::vector<int> finds;  // seconds after t
        // One entry per find, telling whether that find sends a stool; the loop reads both lists
        // with the same index.
        std::vector<bool> stools;
    };
    const int t = 1'800'000'000;
    for (const Case& c : {
             Case{"t, t+2, t+4", {0, 2, 4}, {false, false, true}},
             Case{"t, t+5, t+5: the window holds its edge", {0, 5, 5}, {false, false, true}},
             // t+6 ends the run without starting one; t+7 and t+8 start the next.
             Case{"t, t+6, t+7, t+8, t+12", {0, 6, 7, 8, 12}, {false, false, false, false, true}},
             Case{"t, t+6, t+7, t+8, t+13", {0, 6, 7, 8, 13}, {false, false, false, false, false}},
             Case{"a run of six sends two", {0, 1, 2, 3, 4, 5}, {false, false, true, false, false, true}},
             Case{"the third too late", {0, 1, 6}, {false, false, false}},
         }) {
        SCOPED_TRACE(c.what);
        // A new run for each case, since recordFind depends on the finds already held. Sending a
        // stool uses up its three finds: in the run of six, t+3 starts afresh and t+5 completes
        // the second set.
        QuickFindRun run;
        for (std::size_t i = 0; i < c.finds.size(); ++i) {
            EXPECT_EQ(run.recordFind(t + c.finds[i]), c.stools[i]) << "find " << i;
        }
    }
    QuickFindRun broken;
    broken.recordFind(t);
    broken.recordFind(t + 1);
    broken.clear();  // a wrong tap
    // Without the clear this would be the third find within two seconds and send a stool. Instead
    // it becomes the first of a new run, unlike a find that comes too late, which ends a run
    // without starting one.
    EXPECT_FALSE(broken.recordFind(t + 2));
    EXPECT_EQ(broken.getFinds().size(), 1u);
}

}  // namespace
