// The shake game: what counts as a shake, one shake per clock second across
// every shake game of the run, the game's own course; and the desktop's
// mouse shaking turned into samples.

#include <cmath>

#include "MiniGameTestEnv.h"
#include "engine/backend/MouseShake.h"
#include "engine/core/Sprite.h"

using minigametest::MiniGameTest;
using minigametest::Stock;

namespace {

// Drives the shake game through scripted accelerometer samples and frame steps, then checks the
// mouse-to-acceleration conversion against the same limits. A sample passes through three gates:
// the accelerometer must be on, the change from the previous sample must be in range, and the
// clock second must be far enough from the last accepted one. The previous sample and the last
// accepted second are reached through static calls, so they outlive a single game and the order of
// samples matters in each test.
class ShakeTest : public MiniGameTest {
protected:
    ShakeLayer* open() { return static_cast<ShakeLayer*>(start(RewardGameKind::Shake)); }
    eng::Node* phone(ShakeLayer* game) { return game->getChildByTag(ShakeLayer::PHONE_TAG); }
};

TEST_F(ShakeTest, OnlyChangesBetweenOneAndAHalfAndTenGCount) {
    // Both limits are exclusive: 1.5 and 10 themselves are refused, while 1.5001 and 9.9999 pass.
    struct Case {
        double change;
        bool accepted;
    };
    const Case cases[] = {{0, false},    {1.4999, false}, {1.5, false}, {1.5001, true},
                          {5, true},     {9.9999, true},  {10, false},  {25, false}};
    long long second = 1000;
    for (const Case& c : cases) {
        second += 10;  // far from the last accepted shake
        EXPECT_EQ(ShakeLayer::acceptShake(c.change, second), c.accepted) << c.change;
    }
}

TEST_F(ShakeTest, AShakeNeedsMoreThanOneClockSecondSinceTheLastAcceptedOne) {
    // The gap must exceed one: 501 - 500 = 1 is refused, 502 - 500 = 2 passes. Refused calls leave
    // the stored second alone, otherwise 502 would be just one after 501.
    EXPECT_TRUE(ShakeLayer::acceptShake(3, 500));
    EXPECT_FALSE(ShakeLayer::acceptShake(3, 500));
    EXPECT_FALSE(ShakeLayer::acceptShake(3, 501));
    EXPECT_TRUE(ShakeLayer::acceptShake(3, 502));
    EXPECT_FALSE(ShakeLayer::acceptShake(1.2, 600)) << "a weak change is no shake";
    EXPECT_TRUE(ShakeLayer::acceptShake(3, 600)) << "and does not count as the last shake";
}

TEST_F(ShakeTest, TheFirstSampleEverIsComparedWithItself) {
    // Every call stores its sample for the next. From (7, -3, 2) to (7, 1, 5) the distance is
    // sqrt(0 + 16 + 9) = 5, and repeating the sample gives 0.
    EXPECT_DOUBLE_EQ(ShakeLayer::changeFromPrevious({7, -3, 2, 0}), 0);
    EXPECT_DOUBLE_EQ(ShakeLayer::changeFromPrevious({7, 1, 5, 0}), 5);
    EXPECT_DOUBLE_EQ(ShakeLayer::changeFromPrevious({7, 1, 5, 0}), 0);
}

TEST_F(ShakeTest, ListensAfterOneSecondThenOneShakeRocksThePhoneAndHandsOutThePrize) {
    ShakeLayer* game = open();
    // Keeps the game readable after the dialog's OK takes it off the stage; the release at the end
    // balances it.
    game->retain();
    backend->accelerate(0, 0, -1);
    backend->accelerate(4, 0, -1);  // before the accelerometer is on
    backend->step(1);
    EXPECT_EQ(phone(game)->numberOfRunningActions(), 0u);
    seconds(1.0);
    // This sample is the baseline. The next differs by about 0.71, below the limit, and (3, 0, -1)
    // then differs from that one by sqrt(6.5), about 2.55, which counts.
    backend->accelerate(0, 0, -1);
    backend->accelerate(0.5, 0.5, -1);  // too weak
    backend->step(1);
    EXPECT_EQ(phone(game)->numberOfRunningActions(), 0u);
    const Stock before = Stock::now();
    backend->accelerate(3, 0, -1);
    backend->step(1);
    EXPECT_EQ(phone(game)->numberOfRunningActions(), 1u) << "the phone rocks";
    float furthest = 0;
    // 36 frames are 0.6 s, two of the seven moves. The peak is gathered frame by frame because a
    // single reading could miss it. With 1.3 s more the total is 1.9 s, short of the full 2.1 s;
    // another 0.3 s passes it.
    for (int f = 0; f < 36; ++f) {
        backend->step(1);
        furthest = std::max(furthest, phone(game)->getRotation());
    }
    EXPECT_NEAR(furthest, 18, 0.5);
    backend->accelerate(-4, 0, -1);  // the accelerometer is off again
    seconds(1.3);
    EXPECT_FALSE(game->isWon()) << "the rocking takes seven moves of 0.3 s";
    seconds(0.3);
    ASSERT_TRUE(game->isWon());
    EXPECT_FALSE(game->isVisible());
    ReceiveRewardsSceneDialog* dialog = rewardDialog();
    ASSERT_NE(dialog, nullptr);
    const Stock after = Stock::now();
    // The three stocks are summed because the prize may land in any of them.
    EXPECT_GT(after.gold + after.key + after.life, before.gold + before.key + before.life);
    EXPECT_FALSE(level->islocked()) << "locked when the dialog is closed";
    dialog->okBtnOnClick(nullptr);
    backend->step(1);
    EXPECT_EQ(events->count, 1);
    EXPECT_TRUE(level->islocked());
    EXPECT_FALSE(onStage(game));
    game->release();
}

TEST_F(ShakeTest, TheLastShakesSecondIsSharedByEveryShakeGameOfTheRun) {
    ShakeLayer* first = open();
    seconds(1.1);
    backend->accelerate(0, 0, -1);
    backend->accelerate(3, 0, -1);
    backend->step(1);
    ASSERT_EQ(phone(first)->numberOfRunningActions(), 1u);
    first->pauseCallBack(nullptr);
    backend->step(1);

    ShakeLayer* second = open();
    seconds(1.1);
    backend->accelerate(-3, 0, -1);  // still within the same clock second
    backend->step(1);
    EXPECT_EQ(phone(second)->numberOfRunningActions(), 0u);
    // The swing from -3 to 3 is a change of 6, well in range, so the clock gap is what lets this
    // shake through.
    eng::Clock::advance(2);
    backend->accelerate(3, 0, -1);
    backend->step(1);
    EXPECT_EQ(phone(second)->numberOfRunningActions(), 1u);
}

TEST_F(ShakeTest, ClosingBeforeTheWinGrantsNothingAndSendsNoEvent) {
    ShakeLayer* game = open();
    game->retain();
    const Stock before = Stock::now();
    // Long enough for the game to be listening when it is closed. The 3 s after the shake outlast
    // the 2.1 s rocking, so a late win would show.
    seconds(1.5);
    game->pauseCallBack(nullptr);
    backend->step(1);
    backend->accelerate(0, 0, -1);
    backend->accelerate(5, 0, -1);
    seconds(3);
    EXPECT_FALSE(onStage(game));
    EXPECT_FALSE(game->isWon());
    EXPECT_EQ(Stock::now(), before);
    EXPECT_EQ(events->count, 0);
    EXPECT_FALSE(level->islocked());
    game->release();
}

// The largest change between successive samples of a run of mouse positions,
// one position per frame of 1/60 s, the button held throughout.
double largestChange(const std::vector<eng::Vec2>& positions) {
    eng::MouseShake mouse;
    mouse.press(positions.front());
    eng::Acceleration previous = mouse.frame(1.0 / 60);
    double largest = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        mouse.moveTo(positions[i]);
        const eng::Acceleration a = mouse.frame(1.0 / 60);
        EXPECT_DOUBLE_EQ(a.z, -1);
        largest = std::max(largest, std::hypot(a.x - previous.x, a.y - previous.y, a.z - previous.z));
        previous = a;
    }
    return largest;
}

TEST(MouseShakeTest, AQuickShakeCrossesTheThresholdAndASlowDragDoesNot) {
    // A shake: 100 points right and left, turning every 4 frames (7.5 times a second).
    std::vector<eng::Vec2> shake;
    for (int f = 0; f < 60; ++f) {
        // The offsets run 0, 25, 50, 75, 100, 75, 50, 25 and repeat.
        const int phase = f % 8;
        shake.emplace_back(400 + (phase < 4 ? phase * 25 : (8 - phase) * 25), 240);
    }
    const double shaken = largestChange(shake);
    EXPECT_GT(shaken, ShakeLayer::MIN_SHAKE_G);
    EXPECT_LT(shaken, ShakeLayer::MAX_SHAKE_G);

    // A slow drag across the window: 200 points a second, with the uneven
    // steps mouse events arrive in (2, 4, 3, 5, 3 points ...).
    std::vector<eng::Vec2> drag;
    // The steps add up to 27 over 8 frames, about 202 points a second.
    const int steps[] = {2, 4, 3, 5, 3, 4, 2, 4};
    float x = 100;
    for (int f = 0; f < 120; ++f) {
        x += static_cast<float>(steps[f % 8]);
        drag.emplace_back(x, 200 + f * 0.5f);
    }
    EXPECT_LT(largestChange(drag), ShakeLayer::MIN_SHAKE_G);
    // Starting a quicker steady drag (400 points a second) is no shake either.
    std::vector<eng::Vec2> quickDrag;
    for (int f = 0; f < 60; ++f) quickDrag.emplace_back(100 + f * 400.0f / 60, 240);
    EXPECT_LT(largestChange(quickDrag), ShakeLayer::MIN_SHAKE_G);
}

TEST(MouseShakeTest, WithoutTheButtonThePhoneIsAtRest) {
    eng::MouseShake mouse;
    // A jump of 600 points without a press must leave only the resting -1 on z.
    mouse.moveTo({100, 100});
    mouse.moveTo({700, 100});
    const eng::Acceleration a = mouse.frame(1.0 / 60);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.z, -1);
    mouse.press({100, 100});
    mouse.moveTo({300, 100});
    EXPECT_GT(std::abs(mouse.frame(1.0 / 60).x), 0);
    mouse.release();
    EXPECT_EQ(mouse.frame(1.0 / 60).x, 0);
}

}  // namespace
