// Timers: exact whole seconds from 1/60 s steps, interval changes, repeat and
// delay, unscheduling from inside, deterministic order, pause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

using namespace eng;

namespace {

// Counts frames to pin down when timers fire. Ticker nodes on the fixture's scene note the number,
// time step and frame of their calls, and the tests advance the director a set number of 1/60 s
// frames before comparing. Where the order between nodes matters, the callbacks also append names
// to the vector gLog points at. That pointer is null outside such a test, and TearDown resets it
// because the vector is local to the test body.
std::vector<std::string>* gLog = nullptr;

class Ticker : public Node {
public:
    static Ticker* create(const std::string& name) {
        auto* t = new Ticker();
        t->name = name;
        t->autorelease();
        return t;
    }
    void tick(float dt) {
        ++calls;
        lastDt = dt;
        callFrames.push_back(eng::Director::getInstance()->getTotalFrames());
        if (gLog) gLog->push_back(name);
        // Unscheduling here happens while the scheduler is in the middle of this very call. With
        // stopAfter at 0 the timer is left alone.
        if (stopAfter > 0 && calls >= stopAfter) unschedule(schedule_selector(Ticker::tick));
    }
    void other(float) {
        if (gLog) gLog->push_back(name + ".other");
    }
    void update(float) override {
        if (gLog) gLog->push_back(name + ".update");
    }
    std::string name;
    int calls = 0;
    float lastDt = 0;
    int stopAfter = 0;
    std::vector<std::uint64_t> callFrames;
};

class SchedulerTest : public enginetest::DirectorFixture {
protected:
    void TearDown() override {
        gLog = nullptr;
        DirectorFixture::TearDown();
    }
    // Adding to the running scene is what lets the timers tick; a node without a parent gets no
    // calls.
    Ticker* add(const std::string& name) {
        Ticker* t = Ticker::create(name);
        scene->addChild(t);
        return t;
    }
};

TEST_F(SchedulerTest, SixtyStepsMakeExactlyOneSecond) {
    Ticker* t = add("t");
    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    // One frame short of a second must give nothing. 1/60 has no exact binary form, so a plain sum
    // of steps could fire a frame early or late.
    frames(59);
    EXPECT_EQ(t->calls, 0);
    frames(1);
    EXPECT_EQ(t->calls, 1);
    // The callback receives the time since its last call, not the length of one frame.
    EXPECT_FLOAT_EQ(t->lastDt, 1.0f);
    frames(60 * 599);  // ten minutes on: still exactly one call per 60 frames
    EXPECT_EQ(t->calls, 600);
    // 60 * 600 = 36000 frames have run, so the last one bears the number 35999.
    EXPECT_EQ(t->callFrames.back(), 36000u - 1);  // frame numbers count from 0
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    Ticker* t = add("t");
    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    frames(30);
    t->schedule(schedule_selector(Ticker::tick), 2.0f);  // keeps the half second already counted
    // 30 + 89 = 119 frames, one short of two seconds. Had the count restarted, the call would come
    // 30 frames later than the next check expects.
    frames(89);
    EXPECT_EQ(t->calls, 0);
    frames(1);
    EXPECT_EQ(t->calls, 1);
}

TEST_F(SchedulerTest, RepeatAndDelayThenStop) {
    Ticker* t = add("t");
    // A repeat of 2 means two calls after the first, three in all. They fall on the 60th, 90th and
    // 120th frames, numbered 59, 89 and 119.
    t->schedule(schedule_selector(Ticker::tick), 0.5f, 2, 1.0f);  // at 1.0, 1.5, 2.0
    frames(60 * 5);
    EXPECT_EQ(t->callFrames, (std::vector<std::uint64_t>{59, 89, 119}));
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));

    Ticker* once = add("once");
    once->scheduleOnce(schedule_selector(Ticker::tick), 0.25f);
    // Due on the 15th frame; sixty frames leave room for three more calls if it wrongly repeated.
    frames(60);
    EXPECT_EQ(once->calls, 1);
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallback) {
    Ticker* t = add("t");
    t->stopAfter = 2;
    t->schedule(schedule_selector(Ticker::tick));  // every frame
    frames(10);
    EXPECT_EQ(t->calls, 2);
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tick)));
}

TEST_F(SchedulerTest, ActionsThenUpdatesThenTimersInRegistrationOrder) {
    std::vector<std::string> log;
    gLog = &log;
    Ticker* a = add("a");
    Ticker* b = add("b");
    // Node b registers first although a was added to the scene first, which tells registration
    // order apart from tree order.
    b->schedule(schedule_selector(Ticker::tick), 0.1f);
    a->schedule(schedule_selector(Ticker::tick), 0.1f);
    b->schedule(schedule_selector(Ticker::other), 0.1f);
    a->scheduleUpdate();
    // The lower priority value runs earlier, so b's update comes before a's despite being
    // registered later.
    b->scheduleUpdateWithPriority(-1);
    frames(6);  // the timers are due on the sixth frame
    log.clear();
    // Same frame: an action's call-back fires first.
    a->runAction(CallFunc::create([&] { log.push_back("action"); }));
    // This is the seventh frame and the timers were due on the sixth, so only the action and the
    // updates appear.
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "b.update", "a.update"}));
    log.clear();
    // One frame plus these five completes the next 0.1 s, so each timer fires once.
    frames(5);
    // Timers keep their target order (b first: its first timer came first),
    // then their own registration order.
    std::vector<std::string> timers;
    // The updates run on these frames too and would hide the timer order, so they are left out.
    for (const std::string& s : log) {
        if (s.find("update") == std::string::npos) timers.push_back(s);
    }
    EXPECT_EQ(timers, (std::vector<std::string>{"b", "b.other", "a"}));
}

TEST_F(SchedulerTest, DirectorPauseStopsActionsAndTimersButNotDrawingOrTouches) {
    Ticker* t = add("t");
    t->schedule(schedule_selector(Ticker::tick));
    t->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(11);
    float x = t->getPositionX();
    int calls = t->calls;
    director->pause();
    auto frameBefore = director->getTotalFrames();
    frames(30);
    EXPECT_EQ(director->getTotalFrames(), frameBefore + 30);  // frames still run
    EXPECT_EQ(t->getPositionX(), x);
    EXPECT_EQ(t->calls, calls);
    director->resume();
    frames(1);
    EXPECT_EQ(director->getDeltaTime(), 0);  // the first frame after resuming
    // A step of zero moves nothing, so the action only gets further on the second frame after
    // resuming.
    frames(1);
    EXPECT_GT(t->getPositionX(), x);
}

TEST_F(SchedulerTest, PerNodePauseAndTimersOffStage) {
    Ticker* t = add("t");
    t->schedule(schedule_selector(Ticker::tick));
    t->pauseSchedulerAndActions();
    frames(5);
    EXPECT_EQ(t->calls, 0);
    t->resumeSchedulerAndActions();
    frames(5);
    EXPECT_EQ(t->calls, 5);

    Ticker* off = Ticker::create("off");
    // Scheduling before the node is on stage is allowed: the timer waits, and starts counting when
    // the node enters.
    off->schedule(schedule_selector(Ticker::tick));
    frames(5);
    EXPECT_EQ(off->calls, 0);
    scene->addChild(off);
    frames(3);
    EXPECT_EQ(off->calls, 3);
    // Keeps the node alive past its removal, so that isScheduled can still be asked.
    off->retain();
    off->removeFromParent();  // clean-up drops its timers
    EXPECT_FALSE(off->isScheduled(schedule_selector(Ticker::tick)));
    off->release();
}

}  // namespace
