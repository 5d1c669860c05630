// The shared tap-or-drag rule: slop per measure, and only the first finger counts.

#include <gtest/gtest.h>

#include "engine/core/Touch.h"
#include "engine/widgets/TapOrDrag.h"

namespace {

using eng::TapOrDrag;
using eng::Vec2;

struct Finger {
    eng::Touch touch;
    Finger(int id, Vec2 at) : touch(id, at, at) {}
    eng::Touch* to(Vec2 at) {
        touch.moveTo(at, at);
        return &touch;
    }
};

struct SlopCase {
    TapOrDrag::Measure measure;
    Vec2 lift;
    bool tap;
};

TEST(TapOrDrag, TheSlopIsMeasuredAsEachScreenAsks) {
    const SlopCase cases[] = {
        {TapOrDrag::Measure::Horizontal, {120, 100}, true},   // exactly the slop is still a tap
        {TapOrDrag::Measure::Horizontal, {121, 100}, false},  // one point more is a drag
        {TapOrDrag::Measure::Horizontal, {100, 190}, true},   // up-down does not count sideways
        {TapOrDrag::Measure::EitherAxis, {100, 121}, false},
        {TapOrDrag::Measure::EitherAxis, {115, 115}, true},
        {TapOrDrag::Measure::Distance, {115, 115}, false},  // 21.2 points away
        {TapOrDrag::Measure::Distance, {112, 112}, true},   // 16.9 points away
    };
    for (const SlopCase& c : cases) {
        TapOrDrag rule(20, c.measure);
        Finger f(1, {100, 100});
        ASSERT_TRUE(rule.begin(&f.touch));
        EXPECT_EQ(rule.end(f.to(c.lift)), c.tap) << "lift at " << c.lift.x << "," << c.lift.y;
        EXPECT_FALSE(rule.isActive());
    }
}

TEST(TapOrDrag, ADragStaysADragWhenTheFingerComesBack) {
    TapOrDrag rule(10);
    Finger f(1, {100, 100});
    rule.begin(&f.touch);
    EXPECT_FALSE(rule.move(f.to({105, 100})));
    EXPECT_TRUE(rule.move(f.to({140, 100})));
    EXPECT_TRUE(rule.move(f.to({100, 100})));
    EXPECT_FALSE(rule.end(&f.touch));
}

TEST(TapOrDrag, OnlyTheFirstFingerDrivesAndDecides) {
    TapOrDrag rule(20);
    Finger first(1, {100, 100});
    Finger second(2, {300, 100});
    ASSERT_TRUE(rule.begin(&first.touch));
    EXPECT_FALSE(rule.begin(&second.touch));
    EXPECT_FALSE(rule.follows(&second.touch));
    EXPECT_FALSE(rule.move(second.to({500, 100})));
    EXPECT_FALSE(rule.end(&second.touch));  // the second finger's lift ends nothing
    EXPECT_TRUE(rule.isActive());
    EXPECT_FALSE(rule.isDragging());
    EXPECT_EQ(rule.lastLocation().x, 100);
    EXPECT_TRUE(rule.end(first.to({105, 100})));
    // Free again: the next touch may be any finger.
    EXPECT_TRUE(rule.begin(second.to({300, 100})));
}

TEST(TapOrDrag, ResetForgetsTheHeldFingerWithoutATap) {
    TapOrDrag rule(20);
    Finger f(1, {100, 100});
    rule.begin(&f.touch);
    rule.reset();
    EXPECT_FALSE(rule.isActive());
    EXPECT_FALSE(rule.end(&f.touch));  // its late lift is not a tap
    Finger next(3, {50, 50});
    EXPECT_TRUE(rule.begin(&next.touch));
}

}  // namespace
