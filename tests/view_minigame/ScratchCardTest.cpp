// The scratch card: the cover's opacity test, counting rubbed places only
// once a rub has landed on the cover itself, the reveal at fifty places, and
// closing after a rub.

#include "MiniGameTestEnv.h"
#include "View/MiniGame/TakeoffLayer.h"
#include "app/texts/BaseSceneFileEffect.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/RenderTexture.h"

using minigametest::MiniGameTest;
using minigametest::Stock;

namespace {

// Rubs the scratch card along computed paths and checks three things: which cover pixels count,
// when the count leads to the reveal, and when the prize reaches the stock. The cover spans x 200
// to 600 and y 54 to 234 on the screen, and the paths are chosen to stay on it or only in its
// corner. Rows carry on from one rubAcross call to the next through rowsRubbed.
class ScratchCardTest : public MiniGameTest {
protected:
    TakeoffLayer* open() { return static_cast<TakeoffLayer*>(start(RewardGameKind::ScratchCard)); }
    int effects(TakeoffLayer* game) {
        int n = 0;
        for (eng::Node* child : game->getChildren()) n += dynamic_cast<BaseSceneFileEffect*>(child) ? 1 : 0;
        return n;
    }
    // The kind is a gift's type, which is also the name its stock is kept under.
    int stockOf(const std::string& kind) { return UserData::sharedUserData()->getAttrValue(kind); }
    // Back and forth across the card, a row lower each time.
    void rubAcross(int rows) {
        for (int k = 0; k < rows; ++k) {
            const int r = rowsRubbed++;
            const float y = 80 + static_cast<float>(r % 6) * 25;
            // Odd rows are mirrored about x 400. Row 0 runs from 220 to 580 at y 80, row 1 from
            // 580 back to 220 at y 105, and row 6 is at y 80 again.
            std::vector<eng::Vec2> path;
            for (float x = 220; x <= 580; x += 4) path.emplace_back(r % 2 ? 800 - x : x, y);
            stroke(path);
        }
    }
    int rowsRubbed = 0;
};

TEST_F(ScratchCardTest, OnlyOpaquePixelsOfTheCoverAreOnIt) {
    TakeoffLayer* game = open();
    // The shipped cover: 400 x 180, transparent only in its rounded corners.
    ASSERT_EQ(game->getCover()->getContentSize().width, 400);
    ASSERT_EQ(game->getCover()->getContentSize().height, 180);
    struct Case {
        int px, py;
        bool on;
    };
    // Column 0 and row 0 count as off the cover, while 399 and 179 are still on it. The pairs (3,
    // 3) and (396, 176) are inside the rectangle but in the transparent corners.
    const Case cases[] = {{200, 90, true}, {1, 90, true},    {399, 90, true},  {200, 179, true},
                          {0, 90, false},  {200, 0, false},  {-5, 90, false},  {200, -1, false},
                          {400, 90, false}, {200, 180, false}, {3, 3, false},   {396, 176, false}};
    for (const Case& c : cases) EXPECT_EQ(game->isInPixel(c.px, c.py), c.on) << c.px << "," << c.py;

    // Screen points map onto the cover centred at (400, 144).
    const TakeoffLayer::CoverPoint p = game->toCoverPixel({200.7f, 54.9f});
    // The cover's lower-left corner is at 400 - 200 = 200 and 144 - 90 = 54, so the point is 0.7
    // and 0.9 into it, and both fractions are cut to 0.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(ScratchCardTest, RubbingOnlyTheTransparentCornerErasesButNeverCounts) {
    TakeoffLayer* game = open();
    // Surface rows are counted from the other end than screen heights, hence 480 minus y.
    const eng::Image::Pixel before = game->getScratchSurface()->pixelAt(300, 480 - 144);
    // Round and round in the lower-left corner, quick steps included.
    for (int k = 0; k < 20; ++k) {
        // Relative to the cover, these points stay within 7 pixels across and 6 up.
        stroke({{201, 56}, {204, 55}, {206, 58}, {202, 60}, {207, 55}, {201, 57}});
    }
    EXPECT_TRUE(game->getScratchPoints().empty());
    EXPECT_EQ(game->getScratchCount(), 0);
    EXPECT_FALSE(game->isPrizeOwed());
    EXPECT_FALSE(level->islocked());
    EXPECT_EQ(game->getScratchSurface()->pixelAt(300, 480 - 144).a, before.a) << "the middle is still covered";
}

TEST_F(ScratchCardTest, FiftyPlacesRevealOnceAndThePrizeIsGrantedTwoSecondsLater) {
    TakeoffLayer* game = open();
    const Gift prize = game->getPrize();
    ASSERT_GT(prize.count, 0);
    // Read before any rubbing, so that the later checks can tell exactly when the prize arrives.
    const int owned = stockOf(prize.type);
    EXPECT_EQ(game->getScratchSurface()->pixelAt(400, 480 - 144).a, 255) << "covered at the start";

    rubAcross(1);
    EXPECT_TRUE(level->islocked()) << "locked at the first rub on the cover";
    // The first row ran at y 80 and passed x 400, so this pixel lies under the brush's path.
    EXPECT_LT(game->getScratchSurface()->pixelAt(400, 480 - 80).a, 40) << "rubbed away under the brush";
    while (!game->isRevealed()) {
        // Checked while the card is not yet revealed, so reaching the limit without a reveal fails
        // here.
        ASSERT_LT(game->getScratchCount(), TakeoffLayer::REVEAL_COUNT);
        ASSERT_LT(rowsRubbed, 12) << "the count does not grow";
        rubAcross(1);
    }
    EXPECT_GE(game->getScratchCount(), TakeoffLayer::REVEAL_COUNT);
    EXPECT_EQ(effects(game), 1);
    EXPECT_EQ(stockOf(prize.type), owned) << "not granted before the reveal's end";
    // Still rubbing while the reveal plays (well within its two seconds).
    std::vector<eng::Vec2> more;
    // Seventeen points make a stroke of 18 frames, so the two strokes take about 0.6 s of the
    // reveal.
    for (float x = 300; x <= 500; x += 12) more.emplace_back(x, 100);
    stroke(more);
    stroke(more);
    EXPECT_EQ(effects(game), 1);
    seconds(2.1);
    EXPECT_EQ(stockOf(prize.type), owned + prize.count);
    ReceiveRewardsSceneDialog* dialog = rewardDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getGiftId(), prize.type);
    rubAcross(2);  // over the dialog: the card is gone
    dialog->okBtnOnClick(nullptr);
    backend->step(1);
    // Neither the rubbing over the dialog nor its OK button may grant the prize a second time.
    EXPECT_EQ(stockOf(prize.type), owned + prize.count);
    EXPECT_EQ(events->count, 1);
}

TEST_F(ScratchCardTest, ClosingAfterASingleRubGrantsThePrizeAndSendsEvent26) {
    TakeoffLayer* game = open();
    game->retain();
    const Gift prize = game->getPrize();
    const int owned = stockOf(prize.type);
    // One short move is enough to owe the prize, though it is far from the fifty places of a
    // reveal.
    stroke({{380, 150}, {384, 150}});
    ASSERT_TRUE(game->isPrizeOwed());
    EXPECT_EQ(game->getScratchCount(), 0) << "the first place only starts the count";
    game->closeCallBack(nullptr);
    backend->step(1);
    // Closing grants the owed prize at once, without the two-second wait and without a dialog.
    EXPECT_EQ(stockOf(prize.type), owned + prize.count);
    EXPECT_EQ(events->count, 1);
    EXPECT_TRUE(level->islocked());
    EXPECT_FALSE(onStage(game));
    EXPECT_EQ(rewardDialog(), nullptr);
    game->release();
}

}  // namespace
