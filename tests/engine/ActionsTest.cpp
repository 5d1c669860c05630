// Timing rules of actions: first step at elapsed 0, exact ends, zero-length
// and instant actions on the next tick, sequences split by duration,
// composition, easing ends, tags and actions of nodes off stage.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {

// Steps actions frame by frame on a running scene and checks where their nodes stand after an
// exact number of frames. A frame lasts 1/60 s and an action's first frame only sets elapsed time
// 0, so an action of d seconds ends on frame 1 + 60d, which is why 31 frames stand for half a
// second throughout. Values on the way are compared loosely, because float steps add up inexactly,
// while many end values are compared exactly. The later tests stop actions or remove nodes from
// inside a running step.
class ActionsTest : public enginetest::DirectorFixture {
protected:
    // Adding the node to the scene is what lets its actions advance; a node left outside keeps
    // them waiting.
    Node* addNode(Vec2 at = Vec2(0, 0)) {
        Node* n = Node::create();
        n->setPosition(at);
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionsTest, IntervalStartsAtZeroOnTheNextTickAndEndsExactly) {
    Node* n = addNode();
    n->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    EXPECT_EQ(n->getPositionX(), 0);  // nothing before the first tick
    frames(1);
    EXPECT_EQ(n->getPositionX(), 0);  // first step at elapsed 0
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    // That makes 59 steps after the first: 59/60 of 100 is 98.333, and the action still counts as
    // running.
    frames(29);
    EXPECT_NEAR(n->getPositionX(), 98.333, 1e-2);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);  // 60 steps of 1/60 s after the first: done, exactly at the end
    // Compared exactly: the last step has to place the node on the target itself, not on a sum of
    // float steps.
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroLengthAndInstantActionsFinishOnTheNextTick) {
    Node* n = addNode(Vec2(5, 5));
    int calls = 0;
    n->runAction(MoveTo::create(0, Vec2(40, 50)));
    n->runAction(CallFunc::create([&] { ++calls; }));
    n->runAction(Hide::create());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isVisible());
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(40, 50));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isVisible());
    // The extra frames show that a finished callback is dropped and not called again.
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionRunFromACallbackWaitsForTheNextTick) {
    Node* n = addNode();
    std::vector<int> order;
    n->runAction(CallFunc::create([&] {
        order.push_back(1);
        // This adds an action while the current tick is still working through the node's actions.
        // The new one is queued but not stepped until the next tick, so a callback that keeps
        // restarting itself cannot loop within one frame.
        n->runAction(CallFunc::create([&] { order.push_back(2); }));
    }));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ActionsTest, SequenceSplitsByDurationAndRunsCallbacksOnce) {
    Node* n = addNode();
    int calls = 0;
    // The callbacks add 1 and 10, so a total of 11 proves that each ran once; a double call would
    // give 12 or 21. The parts share 4 s: the x move has the first quarter and the y move the
    // other three.
    n->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), MoveBy::create(1, Vec2(100, 0)),
                                  CallFunc::create([&] { calls += 10; }), MoveBy::create(3, Vec2(0, 90)), nullptr));
    frames(1);
    EXPECT_EQ(calls, 1);  // a leading instant action runs on the first tick
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-2);
    // Exactly 0, because the second move must not touch the node before its share of the time
    // begins.
    EXPECT_EQ(n->getPositionY(), 0);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    frames(90);  // 1.5 s into the 3 s part
    EXPECT_EQ(calls, 11);
    EXPECT_NEAR(n->getPositionY(), 45, 1e-2);
    frames(90);
    EXPECT_NEAR(n->getPositionY(), 90, 1e-3);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceOfInstantActionsRunsAllInOrderInOneTick) {
    Node* n = addNode();
    std::vector<int> order;
    // The total length is zero, so there is no time to divide between the parts, yet each has to
    // run, in order. This braced form needs no closing nullptr, unlike the argument-list form used
    // elsewhere here.
    n->runAction(Sequence::create({CallFunc::create([&] { order.push_back(1); }),
                                   CallFunc::create([&] { order.push_back(2); }),
                                   CallFunc::create([&] { order.push_back(3); })}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    frames(3);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverCountWholeRounds) {
    Node* n = addNode();
    int rounds = 0;
    n->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; }), nullptr), 3));
    Node* m = addNode();
    int ticks = 0;
    m->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; }), nullptr)));
    // In 90 steps the 0.5 s round of 30 steps fits 3 times and the 0.25 s round of 15 steps fits 6
    // times. The next 60 steps add 4 more ticks, while the finished Repeat adds nothing.
    frames(1 + 90);  // first tick, then 1.5 s
    EXPECT_EQ(rounds, 3);
    // MoveBy starts each round from where the node then stands, so three rounds of 10 add up to
    // 30.
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(ticks, 6);
    frames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(m->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndEachCallbackOnce) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Spawn::create(MoveTo::create(1, Vec2(60, 0)), ScaleTo::create(0.5f, 2.0f, 3.0f),
                               CallFunc::create([&] { ++calls; }), nullptr));
    frames(31);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-2);
    // The scaling lasts half as long as the move and is complete here; it has to hold its end
    // value while the spawn runs on.
    EXPECT_EQ(n->getScaleX(), 2.0f);
    EXPECT_EQ(n->getScaleY(), 3.0f);
    frames(30);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, RotateToTakesTheShortWayFromTheStartModulo360) {
    struct Case {
        float start, target, end;
    };
    // The start is first reduced modulo 360 with its sign kept, then a turn of more than 180 goes
    // the other way round. From 350 to 10 is -340, so it turns +20 and ends at 370. From 750 the
    // start becomes 30 and ends at 90. From -270 to 0 is +270, so it turns -90 to -360. A turn of
    // exactly 180 keeps its direction.
    const Case cases[] = {
        {350, 10, 370}, {10, 350, -10}, {750, 90, 90}, {-270, 0, -360}, {0, 180, 180}, {-30, 200, -160},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setRotation(c.start);
        n->runAction(RotateTo::create(0.5f, c.target));
        frames(31);
        EXPECT_NEAR(n->getRotation(), c.end, 1e-3) << "from " << c.start << " to " << c.target;
    }
}

TEST_F(ActionsTest, EasedActionsEndExactlyAndElasticOvershoots) {
    Node* n = addNode();
    n->runAction(EaseElasticOut::create(MoveTo::create(1, Vec2(100, 0))));
    Node* m = addNode();
    m->runAction(EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 3));
    float maxX = 0;
    frames(1);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // The overshoot is over before the action ends, so the peak has to be gathered on every
        // frame; the final position alone is exactly 100.
        maxX = std::max(maxX, n->getPositionX());
        if (i == 29) {
            EXPECT_NEAR(m->getPositionX(), 50, 0.5);  // ease in-out is symmetric
        }
        if (i == 5) {
            EXPECT_LT(m->getPositionX(), 10 * 100.0f / 60);  // slow start
        }
    }
    EXPECT_GT(maxX, 100.5f);
    EXPECT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(m->getPositionX(), 100);
}

TEST_F(ActionsTest, BezierToUsesAbsolutePointsAndFadesWork) {
    Node* n = addNode(Vec2(100, 100));
    // The end point comes first, then the two control points. At t = 0.5 the four points weigh
    // 1/8, 3/8, 3/8 and 1/8, so y is 12.5 + 112.5 + 112.5 + 12.5 = 250.
    BezierConfig cfg{Vec2(300, 100), Vec2(100, 300), Vec2(300, 300)};
    n->runAction(BezierTo::create(1, cfg));
    // Runs beside the curve on the same node. FadeTo starts from the opacity that FadeOut left, 0,
    // and rises to 128.
    n->runAction(Sequence::create(FadeOut::create(0.5f), FadeTo::create(0.5f, 128), nullptr));
    frames(31);
    EXPECT_NEAR(n->getPositionX(), 200, 1e-2);
    EXPECT_NEAR(n->getPositionY(), 250, 1e-2);  // the curve's top at t = 0.5
    EXPECT_EQ(n->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(300, 100));
    EXPECT_EQ(n->getOpacity(), 128);
}

// A move that reports every step, as the game's counting animations need.
class ReportingMove : public MoveTo {
public:
    // The vector is borrowed, not owned, so it has to outlive the action. The new object is handed
    // to the autorelease pool, and callers do not delete it.
    static ReportingMove* create(float d, Vec2 to, std::vector<float>* steps) {
        auto* a = new ReportingMove();
        a->initWithDuration(d, to);
        a->steps_ = steps;
        a->autorelease();
        return a;
    }
    void update(float t) override {
        // The base step goes first because it moves the node; reading x before it would record the
        // previous step's position.
        MoveTo::update(t);
        steps_->push_back(getTarget()->getPositionX());
    }

private:
    std::vector<float>* steps_ = nullptr;
};

TEST_F(ActionsTest, MoveToUpdateCanBeExtended) {
    Node* n = addNode();
    std::vector<float> steps;
    n->runAction(ReportingMove::create(0.1f, Vec2(60, 0), &steps));
    frames(10);
    // Ten frames outlast the action, so a count of seven also shows that no update follows the
    // last one. ASSERT guards front and back against an empty vector.
    ASSERT_EQ(steps.size(), 7u);  // update(0) plus six 1/60 s steps
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 60);
}

TEST_F(ActionsTest, TagsStopAndLookup) {
    Node* n = addNode();
    Action* a = MoveBy::create(1, Vec2(10, 0));
    a->setTag(7);
    n->runAction(a);
    Action* b = RotateBy::create(1, 90);
    b->setTag(8);
    n->runAction(b);
    // The pointer is compared only while the action is running; after the stop below nothing in
    // this test keeps it alive.
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(n->getActionByTag(9), nullptr);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    frames(31);
    // The move was stopped before its first tick, so the node never left 0, while the rotation
    // with the other tag carried on.
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_NEAR(n->getRotation(), 45, 1e-3);
    n->stopAllActions();
    frames(10);
    // Stopping leaves the node as it stands: the rotation neither returns to 0 nor jumps to 90.
    EXPECT_NEAR(n->getRotation(), 45, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* n = Node::create();
    n->runAction(MoveTo::create(0.5f, Vec2(50, 0)));
    // Sixty frames would be ample for a 0.5 s move, but time off stage does not count; after
    // entering, the action still needs its full 31 frames.
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    frames(31);
    EXPECT_EQ(n->getPositionX(), 50);
}

TEST_F(ActionsTest, RemoveSelfAndCallbacksWithNodeAndData) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    Node* seen = nullptr;
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* who) { seen = who; }),
                                      RemoveSelf::create(), nullptr));
    // The 0.1 s delay ends on frame 7, one before this. The child has left its parent by then, so
    // the checks only compare its address and do not read it.
    frames(8);
    EXPECT_EQ(seen, child);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, AnActionStoppedInItsOwnStepGoesNoFurther) {
    int after = 0;
    // Stops every action of its node, then would call back.
    Node* a = addNode();
    // The callback stops the very sequence that is calling it. The second callback has no length
    // and would follow in the same tick, so the sequence has to notice the stop before going on to
    // its next part.
    a->runAction(Sequence::create(CallFunc::create([&] { a->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, Vec2(5, 0)), nullptr));
    // Leaves the stage, then would call back (inside an ease, inside a spawn).
    Node* b = addNode();
    // The node leaves after 0.05 s, with the removal nested three levels deep. The stop has to
    // reach the inner sequence through the ease and the spawn, and the rotation must not continue
    // either.
    b->runAction(EaseInOut::create(
        Spawn::create(Sequence::create(MoveBy::create(0.05f, Vec2(1, 0)), RemoveSelf::create(),
                                       CallFunc::create([&] { ++after; }), nullptr),
                      RotateBy::create(0.2f, 90), nullptr),
        2));
    // Removed by its own repeat.
    Node* c = addNode();
    // The node is gone after the first round, so the repeat must not begin the second.
    c->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] { c->removeFromParent(); }), nullptr), 3));
    // A part that removes its node's siblings and itself through the parent.
    Node* d = addNode();
    Node* child = Node::create();
    d->addChild(child);
    // The child is removed by its own parent during its step, with another part of the same spawn
    // still to come.
    child->runAction(Spawn::create(CallFunc::create([&] { d->removeAllChildren(); }),
                                   MoveBy::create(0.2f, Vec2(1, 1)), nullptr));
    // Removed inside a repeat-forever.
    Node* e = addNode();
    e->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                                        CallFunc::create([&] { ++after; }), nullptr)));
    // Thirty frames, about 0.48 s, outlast every finite action above, so a late callback would
    // have shown by now.
    frames(30);
    EXPECT_EQ(after, 0);
    // Still 0, so the move after the stop never began. Only a and d are read here, because b, c
    // and e have left the scene and nothing in the test holds them.
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // a and d
    EXPECT_EQ(d->getChildrenCount(), 0u);
}

}  // namespace
