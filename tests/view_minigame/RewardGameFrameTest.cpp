// What all four reward games share: the notices that hide the map's
// stations, the close button, the level locked after a win and EVENT_REWARD_GAME_CLOSED when
// a won game is left; and the map's draw of which game to start.

#include "MiniGameTestEnv.h"
#include "View/MiniGame/CrystalBallLayer.h"
#include "View/MiniGame/KickEggLayer.h"
#include "View/MiniGame/TakeoffLayer.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

using minigametest::MiniGameTest;
using minigametest::Stock;

namespace {

// The tests loop over this list within one fixture, so SetUp runs once for all four games and each
// loop must clear what the last game left.
const RewardGameKind ALL[] = {RewardGameKind::Shake, RewardGameKind::CrystalBall, RewardGameKind::GoldenEgg,
                              RewardGameKind::ScratchCard};

class RewardGameFrameTest : public MiniGameTest {
protected:
    // The casts are unchecked: kind must be the one the game was started with.
    eng::Menu* closeMenuOf(eng::Layer* game, RewardGameKind kind) {
        switch (kind) {
            case RewardGameKind::Shake: return static_cast<ShakeLayer*>(game)->getCloseMenu();
            case RewardGameKind::CrystalBall: return static_cast<CrystalBallLayer*>(game)->getCloseMenu();
            case RewardGameKind::GoldenEgg: return static_cast<KickEggLayer*>(game)->getCloseMenu();
            case RewardGameKind::ScratchCard: return static_cast<TakeoffLayer*>(game)->getCloseMenu();
        }
        return nullptr;
    }

    // Plays the game to its win, up to the reward dialog.
    void win(eng::Layer* game, RewardGameKind kind) {
        // Each case ends with a wait, because the callers look for the reward dialog as soon as
        // this returns.
        switch (kind) {
            case RewardGameKind::Shake:
                seconds(1.1);
                // The shake is the jump between two samples: x goes from 0 to 3 while y and z stay
                // the same.
                backend->accelerate(0, 0, -1);
                backend->accelerate(3, 0, -1);
                seconds(2.3);
                break;
            case RewardGameKind::CrystalBall: {
                const eng::Rect box = static_cast<CrystalBallLayer*>(game)->getBall()->boundingBox();
                // A short rub to the right, from 10 to 40 units inside the ball's left edge at
                // half its height.
                stroke({{box.getMinX() + 10, box.getMidY()}, {box.getMinX() + 40, box.getMidY()}});
                seconds(0.2);
                break;
            }
            case RewardGameKind::GoldenEgg: {
                eng::Sprite* egg = static_cast<KickEggLayer*>(game)->getMiddleEgg();
                // The egg takes three taps, with a frame after each so that they arrive as
                // separate touches.
                for (int i = 0; i < 3; ++i) {
                    backend->tap(egg->getPosition());
                    backend->step(1);
                }
                seconds(2.7);
                break;
            }
            case RewardGameKind::ScratchCard: {
                auto* card = static_cast<TakeoffLayer*>(game);
                // Rubs the card in horizontal strokes until it reports itself revealed. The rows
                // lie at y = 70, 95 and so on up to 220, then row 7 begins again at 70. The limit
                // of 60 strokes ends the loop if the card never opens, and the caller then fails
                // on the missing dialog.
                for (int row = 0; !card->isRevealed() && row < 60; ++row) {
                    std::vector<eng::Vec2> path;
                    for (float x = 220; x <= 580; x += 4) path.emplace_back(x, 70 + (row % 7) * 25);
                    stroke(path);
                }
                seconds(2.1);
                break;
            }
        }
    }
};

TEST_F(RewardGameFrameTest, EachGameHidesTheStationsAndTheCloseButtonLeavesWithoutPrizeOrEvent) {
    for (RewardGameKind kind : ALL) {
        SCOPED_TRACE(rewardGameName(kind));
        notices->values.clear();
        const Stock before = Stock::now();
        eng::Layer* game = start(kind);
        EXPECT_EQ(notices->values, std::vector<std::string>{"true"});
        seconds(0.5);
        eng::Menu* menu = closeMenuOf(game, kind);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildrenCount(), 1u);
        eng::Node* close = menu->getChildren().front();
        // Top right, 0.7 of the button's size in from the corner.
        EXPECT_FLOAT_EQ(close->getPositionX(), 800 - 0.7f * close->getContentSize().width);
        EXPECT_FLOAT_EQ(close->getPositionY(), 480 - 0.7f * close->getContentSize().height);
        // The button's position is relative to its menu, while a tap needs screen coordinates.
        backend->tap(menu->convertToWorldSpace(close->getPosition()));
        backend->step(2);
        EXPECT_FALSE(onStage(game));
        EXPECT_EQ(notices->values, (std::vector<std::string>{"true", "false"}));
        EXPECT_EQ(events->count, 0);
        EXPECT_EQ(Stock::now(), before);
        EXPECT_FALSE(level->islocked());
    }
}

TEST_F(RewardGameFrameTest, EveryWinLocksTheLevelAndLeavingItSendsEvent26Once) {
    for (RewardGameKind kind : ALL) {
        SCOPED_TRACE(rewardGameName(kind));
        // The game before this one locked the level in the user data, so the lock is taken off
        // again by its key, "lock_115".
        UserData::sharedUserData()->setAttrValue("lock_" + std::string(LEVEL), 0);
        ASSERT_FALSE(level->islocked());
        ShakeLayer::forgetShakes();
        // The wall clock stands pinned, so the gap between one game and the next has to be made by
        // hand.
        eng::Clock::advance(10);
        notices->values.clear();
        events->count = 0;
        const Stock before = Stock::now();
        eng::Layer* game = start(kind);
        win(game, kind);
        ReceiveRewardsSceneDialog* dialog = rewardDialog();
        ASSERT_NE(dialog, nullptr);
        // The stock has changed while the dialog is still open: the prize does not wait for OK,
        // but the event does, as the count of 0 below shows.
        EXPECT_NE(Stock::now(), before) << "the prize is granted";
        EXPECT_EQ(events->count, 0);
        dialog->okBtnOnClick(nullptr);
        backend->step(2);
        EXPECT_EQ(events->count, 1);
        EXPECT_TRUE(level->islocked());
        EXPECT_FALSE(onStage(game));
        EXPECT_EQ(rewardDialog(), nullptr);
        EXPECT_EQ(notices->values, (std::vector<std::string>{"true", "false"}));
    }
}

TEST_F(RewardGameFrameTest, AGameStartedWithoutALevelLocksNothing) {
    for (RewardGameKind kind : ALL) {
        SCOPED_TRACE(rewardGameName(kind));
        // Calls startRewardGame directly, since start() would pass the fixture's level. That level
        // is still watched below, to show that a win does not fall back on it.
        eng::Layer* game = startRewardGame(kind, scene, nullptr);
        backend->step(1);
        win(game, kind);
        ReceiveRewardsSceneDialog* dialog = rewardDialog();
        ASSERT_NE(dialog, nullptr);
        ShakeLayer::forgetShakes();
        eng::Clock::advance(10);
        dialog->okBtnOnClick(nullptr);
        backend->step(2);
        EXPECT_FALSE(level->islocked());
    }
    // The count is not cleared in the loop, so it adds up to one event for each of the four games:
    // the event is sent even without a level.
    EXPECT_EQ(events->count, 4);
}

// Needs no fixture, as the draw and the names are checked without an engine or a scene.
TEST(RewardGameDrawTest, TheMapsRandomValueModuloFourPicksTheGame) {
    struct Case {
        long value;
        RewardGameKind kind;
    };
    // The largest value is 4 * 536870911 + 3, so it gives the fourth game. In C++ -1 % 4 is -1,
    // which matches no game; the case expects -1 to wrap round to 3 instead.
    const Case cases[] = {{0, RewardGameKind::Shake},       {1, RewardGameKind::CrystalBall},
                          {2, RewardGameKind::GoldenEgg},   {3, RewardGameKind::ScratchCard},
                          {4, RewardGameKind::Shake},       {2147483647, RewardGameKind::ScratchCard},
                          {-1, RewardGameKind::ScratchCard}};
    for (const Case& c : cases) EXPECT_EQ(rewardGameForDraw(c.value), c.kind) << c.value;
    // Each name must lead back to its own kind, so no two games can share one; an unknown name
    // gives an empty optional rather than a default game.
    for (RewardGameKind kind : ALL) EXPECT_EQ(rewardGameNamed(rewardGameName(kind)), kind);
    EXPECT_FALSE(rewardGameNamed("dice").has_value());
}

}  // namespace
