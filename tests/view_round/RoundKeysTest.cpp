// The round on the desktop: the wheel, the arrow keys and Page Up/Down slide
// the board at a pace the eye can follow, Escape pauses as the pause button
// does, and going to the background (the window lost its focus) mid-round
// leaves the round behind its pause dialog.

#include "RoundScreenSupport.h"

#include <functional>

#include "View/Dialog/GamePausedDialog.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "app/AppDelegate.h"

namespace {

class RoundKeysTest : public RoundScreenTest {
protected:
    // A round on a board two screens wide.
    FindLayer* startWide() {
        NormalFind* round = makeRound("114");
        round->finding[0] = {"水果", 3};
        put(*round, "100", 300, 150);
        put(*round, "100", 2300, 150);
        FindLayer* layer = start(round);
        EXPECT_NE(layer, nullptr);
        if (layer) {
            EXPECT_GT(layer->getWorld()->getPicturesWidth(), 1500);
        }
        return layer;
    }
    float boardX(FindLayer* layer) const { return layer->getWorld()->getPositionX(); }
    GamePausedDialog* pauseDialog(FindLayer* layer) const {
        for (eng::Node* child : layer->getChildren())
            if (auto* dialog = dynamic_cast<GamePausedDialog*>(child)) return dialog;
        return nullptr;
    }
};

TEST_F(RoundKeysTest, TheWheelAndThePageAndArrowKeysSlideTheBoardWithinItsEnds) {
    FindLayer* layer = startWide();
    ASSERT_NE(layer, nullptr);
    const float start = boardX(layer);
    const float minX = 800 - layer->getWorld()->getPicturesWidth();
    struct Step {
        const char* what;
        std::function<void()> press;
        float moves;
    };
    const float page = 800 * BoardScreen::PAGE_SHARE;
    const std::vector<Step> steps = {
        {"Page Down", [&] { backend->navigationKey(eng::NavigationKey::PageDown); }, -page},
        {"two notches of the wheel towards the player", [&] { backend->wheel(400, 240, -2); },
         -2 * BoardScreen::WHEEL_STEP},
        {"the right arrow", [&] { backend->navigationKey(eng::NavigationKey::Right); }, -BoardScreen::ARROW_STEP},
        {"the left arrow", [&] { backend->navigationKey(eng::NavigationKey::Left); }, BoardScreen::ARROW_STEP},
        {"Page Up", [&] { backend->navigationKey(eng::NavigationKey::PageUp); }, page},
    };
    float expected = start;
    for (const Step& step : steps) {
        const float from = boardX(layer);
        step.press();
        backend->step(3);
        const float early = boardX(layer);
        backend->runFor(0.4);
        expected = std::min(std::max(expected + step.moves, minX), 0.0f);
        EXPECT_FLOAT_EQ(boardX(layer), expected) << step.what;
        EXPECT_FLOAT_EQ(layer->getEffects()->getPositionX(), boardX(layer)) << "the effects go along";
        // A slide, not a jump: three frames in it is on its way.
        if (expected != from) {
            EXPECT_TRUE(early != from && early != expected) << step.what << " jumped";
        }
    }
    // Quick presses add up, and the board stops at its end.
    for (int i = 0; i < 6; ++i) backend->navigationKey(eng::NavigationKey::PageDown);
    backend->runFor(0.5);
    EXPECT_FLOAT_EQ(boardX(layer), minX);
}

TEST_F(RoundKeysTest, EscapeOpensThePauseDialogAsThePauseButtonDoes) {
    FindLayer* layer = startWide();
    ASSERT_NE(layer, nullptr);
    backend->keyBack();
    backend->runFor(1);
    GamePausedDialog* dialog = pauseDialog(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::PAUSED);
    // The board does not slide under the dialog.
    const float x = boardX(layer);
    backend->navigationKey(eng::NavigationKey::PageDown);
    backend->runFor(0.5);
    EXPECT_FLOAT_EQ(boardX(layer), x);
    // Escape on the dialog is its continue button: the round goes on.
    backend->keyBack();
    backend->runFor(1);
    EXPECT_EQ(pauseDialog(layer), nullptr);
    EXPECT_EQ(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::RUNNING);
}

TEST_F(RoundKeysTest, LosingTheFocusMidRoundLeavesItPausedBehindItsDialog) {
    FindLayer* layer = startWide();
    ASSERT_NE(layer, nullptr);
    backend->runFor(2);  // the clock has run a little
    const int left = layer->getTopView()->getTimeView()->getLeftTime();
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    backend->runFor(3);
    EXPECT_NE(pauseDialog(layer), nullptr);
    EXPECT_EQ(layer->getTopView()->getTimeView()->getState(), FindThingTimeViewNode::PAUSED);
    EXPECT_EQ(layer->getTopView()->getTimeView()->getLeftTime(), left) << "no second lost behind the dialog";
}

}  // namespace
