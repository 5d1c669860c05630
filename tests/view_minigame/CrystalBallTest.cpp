// The crystal ball: a quick stroke with two successive samples on the ball
// wins; slow wiping and taps never do; after the win nothing is listening.

#include "MiniGameTestEnv.h"
#include "View/MiniGame/CrystalBallLayer.h"
#include "engine/core/Sprite.h"

using minigametest::MiniGameTest;
using minigametest::Stock;

namespace {

// Plays the crystal ball with scripted finger samples placed relative to the ball's own edges, so
// the strokes follow the ball wherever the layer puts it. A test first calls open, which starts
// the game and fills in those edges, then sends touches frame by frame and reads the win, the
// stock and the dialog. Opened games are held by an extra reference until TearDown.
class CrystalBallTest : public MiniGameTest {
protected:
    CrystalBallLayer* open() {
        auto* game = static_cast<CrystalBallLayer*>(start(RewardGameKind::CrystalBall));
        // The extra reference keeps the layer readable after a win or the OK button has taken it
        // off the scene.
        game->retain();
        held.push_back(game);
        const eng::Rect box = game->getBall()->boundingBox();
        ballLeft = box.getMinX();
        ballRight = box.getMaxX();
        ballMiddle = box.getMidY();
        return game;
    }
    void TearDown() override {
        // The references are dropped before the base TearDown, which destroys the backend the
        // games run on.
        for (CrystalBallLayer* game : held) game->release();
        MiniGameTest::TearDown();
    }
    std::vector<CrystalBallLayer*> held;
    float ballLeft = 0, ballRight = 0, ballMiddle = 0;
};

TEST_F(CrystalBallTest, AStrokeFromOutsideCountsOnlyFromTheFirstPairWhollyOnTheBall) {
    CrystalBallLayer* game = open();
    const float y = ballMiddle;
    backend->touchDown(0, {ballLeft - 60, y});
    backend->step(1);
    backend->touchMove(0, {ballLeft - 30, y});  // both outside, 30 apart
    backend->step(1);
    backend->touchMove(0, {ballLeft + 5, y});  // from outside onto the ball, 35 apart
    // Waits well past the 0.1 s prize delay, so a win wrongly counted from the 35-point step would
    // already show.
    seconds(0.3);
    EXPECT_FALSE(game->isWon());
    EXPECT_EQ(rewardDialog(), nullptr);
    backend->touchMove(0, {ballLeft + 16, y});  // the first pair on the ball, 11 apart
    backend->step(1);
    EXPECT_FALSE(game->isWon()) << "the prize comes 0.1 s later";
    seconds(0.15);
    EXPECT_TRUE(game->isWon());
    EXPECT_TRUE(level->islocked());
    EXPECT_NE(rewardDialog(), nullptr);
    backend->touchUp(0, {ballLeft + 16, y});
    backend->step(1);
}

TEST_F(CrystalBallTest, SlowWipingAndTapsNeverWin) {
    CrystalBallLayer* game = open();
    // Taken before the touches, so the comparison at the end covers the wiping and the taps
    // together.
    const Stock before = Stock::now();
    // Back and forth over the ball for four seconds, exactly 10 points a
    // sample, sideways and (7, 7) aslant.
    eng::Vec2 at(ballLeft + 10, ballMiddle - 30);
    backend->touchDown(0, at);
    backend->step(1);
    eng::Vec2 step(10, 0);
    for (int f = 0; f < 240; ++f) {
        // A (7, 7) step is about 9.9 points long although its two parts add up to 14, so a speed
        // taken as the sum of both axes would win here by mistake.
        if (f == 120) step = eng::Vec2(7, 7);
        const eng::Vec2 next = at + step;
        // Looks one step ahead and turns round before the finger would leave the box. From 30
        // below the middle, eleven slanting steps reach 47 above it; the next would be 54, past
        // the limit of 50, so the finger goes back to 40, unless a side limit turned it earlier.
        if (next.x > ballRight - 5 || next.x < ballLeft + 5 || next.y > ballMiddle + 50 ||
            next.y < ballMiddle - 50) {
            step = eng::Vec2(-step.x, -step.y);
        }
        at = at + step;
        backend->touchMove(0, at);
        backend->step(1);
    }
    backend->touchUp(0, at);
    for (int k = 0; k < 5; ++k) {
        backend->tap({(ballLeft + ballRight) / 2, ballMiddle});
        backend->step(2);
    }
    seconds(0.5);
    EXPECT_FALSE(game->isWon());
    EXPECT_TRUE(onStage(game));
    EXPECT_EQ(Stock::now(), before);
    EXPECT_FALSE(level->islocked());
}

TEST_F(CrystalBallTest, AfterTheWinFurtherStrokesReachNothingAndTheOkSendsEvent26) {
    CrystalBallLayer* game = open();
    const Stock before = Stock::now();
    std::vector<eng::Vec2> quick;
    // Samples 20 points apart, all inside the ball's width, are twice the step that the slow
    // wiping shows to be harmless.
    for (float x = ballLeft + 5; x < ballRight - 5; x += 20) quick.emplace_back(x, ballMiddle);
    stroke(quick);
    seconds(0.2);
    ASSERT_TRUE(game->isWon());
    const Stock won = Stock::now();
    EXPECT_NE(won, before);
    stroke(quick);
    seconds(0.3);
    EXPECT_EQ(Stock::now(), won) << "one prize only";
    ReceiveRewardsSceneDialog* dialog = rewardDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(events->count, 0);
    dialog->okBtnOnClick(nullptr);
    backend->step(1);
    EXPECT_EQ(events->count, 1);
    EXPECT_FALSE(onStage(game));
}

TEST_F(CrystalBallTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    CrystalBallLayer* game = open();
    backend->touchDown(0, {ballLeft - 100, ballMiddle});
    backend->step(1);
    backend->touchDown(1, {ballLeft + 5, ballMiddle});
    backend->step(1);
    // This 35-point move on the ball would win if it belonged to the first finger.
    backend->touchMove(1, {ballLeft + 40, ballMiddle});
    backend->step(1);
    backend->touchUp(1, {ballLeft + 40, ballMiddle});
    seconds(0.2);
    EXPECT_FALSE(game->isWon());
    // The first finger arrives from outside, so this pair does not count; the next move is its
    // first pair wholly on the ball.
    backend->touchMove(0, {ballLeft + 5, ballMiddle});
    backend->step(1);
    backend->touchMove(0, {ballLeft + 40, ballMiddle});
    seconds(0.2);
    EXPECT_TRUE(game->isWon()) << "the first finger is still followed after the second lifted";
    backend->touchUp(0, {ballLeft + 40, ballMiddle});
    backend->step(1);
}

}  // namespace
