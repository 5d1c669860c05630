// The golden egg: taps crack the tapped egg, its third tap breaks it; the
// others break a second later showing the kinds not won; nothing answers
// after the break; the hand hint only when nothing was tapped.

#include <map>

#include "MiniGameTestEnv.h"
#include "View/MiniGame/KickEggLayer.h"
#include "services/texts/LangFactory.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

using minigametest::MiniGameTest;
using minigametest::Stock;

namespace {

// An invisible node ends the walk for its whole subtree, so a caption under a hidden parent is not
// collected even if the label itself is set visible.
void collectTexts(eng::Node* node, std::vector<std::string>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) out.push_back(label->getString());
    for (eng::Node* child : node->getChildren()) collectTexts(child, out);
}

// Each test opens the game through the shared start() and plays it by tapping eggs named 'L', 'M'
// or 'R'. Progress is read from an egg's tag, which counts the player's taps, and from its
// visibility, which tells whether it has burst.
class KickEggTest : public MiniGameTest {
protected:
    KickEggLayer* open() { return static_cast<KickEggLayer*>(start(RewardGameKind::GoldenEgg)); }
    eng::Sprite* egg(KickEggLayer* game, char which) {
        return which == 'L' ? game->getLeftEgg() : which == 'M' ? game->getMiddleEgg() : game->getRightEgg();
    }
    void tapEgg(KickEggLayer* game, char which) {
        // The egg's position is used directly as a screen point. It stays valid for an egg that is
        // already hidden, so a test can also tap where nothing should answer.
        backend->tap(egg(game, which)->getPosition());
        backend->step(1);
    }
    std::vector<std::string> captions(KickEggLayer* game) {
        std::vector<std::string> texts;
        collectTexts(game, texts);
        return texts;
    }
};

TEST_F(KickEggTest, TheFirstEggToTakeItsThirdTapBreaksAndTheOthersFollowASecondLater) {
    // `taps` is played from left to right, `breaks` is the egg that goes with the last tap, and
    // `tagsAtBreak` gives the state of the other two at that moment.
    struct Case {
        const char* taps;
        char breaks;
        std::map<char, int> tagsAtBreak;
    };
    // Taps are counted for each egg, not in total. In LRRLR the third tap of the game is only the
    // second on R, so nothing breaks; the fifth is R's third and breaks it, with L left cracked
    // twice and M whole.
    const Case cases[] = {
        {"LLRRR", 'R', {{'L', KickEggLayer::TAG_CRACKED_TWICE}, {'M', KickEggLayer::TAG_WHOLE}}},
        {"LRRLR", 'R', {{'L', KickEggLayer::TAG_CRACKED_TWICE}, {'M', KickEggLayer::TAG_WHOLE}}},
        {"LMLML", 'L', {{'M', KickEggLayer::TAG_CRACKED_TWICE}, {'R', KickEggLayer::TAG_WHOLE}}},
        {"MMM", 'M', {{'L', KickEggLayer::TAG_WHOLE}, {'R', KickEggLayer::TAG_WHOLE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        KickEggLayer* game = open();
        const std::string taps = c.taps;
        // The loop stops one short of the end: every tap but the last must leave the game running.
        for (std::size_t i = 0; i + 1 < taps.size(); ++i) {
            tapEgg(game, taps[i]);
            EXPECT_FALSE(game->isFinished()) << "after tap " << i + 1;
        }
        tapEgg(game, taps.back());
        ASSERT_TRUE(game->isFinished());
        EXPECT_EQ(egg(game, c.breaks)->getTag(), KickEggLayer::TAG_BROKEN);
        EXPECT_FALSE(egg(game, c.breaks)->isVisible());
        for (const auto& [which, tag] : c.tagsAtBreak) {
            EXPECT_EQ(egg(game, which)->getTag(), tag) << which;
            EXPECT_TRUE(egg(game, which)->isVisible()) << which;
        }
        seconds(1.1);
        for (const auto& [which, tag] : c.tagsAtBreak) {
            EXPECT_FALSE(egg(game, which)->isVisible()) << which << " broke by itself";
            // Breaking by itself hides an egg but leaves its tag alone, so only the tapped egg
            // ever carries TAG_BROKEN.
            EXPECT_EQ(egg(game, which)->getTag(), tag) << which;
        }
        game->closeCallBack(nullptr);  // the close button is gone; leave through the layer
        backend->step(1);
    }
}

TEST_F(KickEggTest, TheBreakVibratesGrantsThePrizeAndLocksTheLevelAndTheOtherEggsShowTheKindsNotWon) {
    KickEggLayer* game = open();
    const Stock before = Stock::now();
    tapEgg(game, 'M');
    tapEgg(game, 'M');
    EXPECT_TRUE(vibrations.empty()) << "only a break vibrates";
    tapEgg(game, 'M');
    EXPECT_EQ(vibrations, std::vector<std::string>{"100"});
    ASSERT_EQ(game->getPrizes().size(), 1u);
    const Gift won = game->getPrizes().front();
    const Stock after = Stock::now();
    // Only one kind is won, so two of the three differences are 0 and the sum equals the prize's
    // count whichever kind it was.
    EXPECT_EQ(after.gold - before.gold + after.key - before.key + after.life - before.life, won.count);
    EXPECT_TRUE(level->islocked());

    seconds(1.5);
    // Largest count of each kind in the reward table, in key order, without the won kind.
    std::map<std::string, int> largest = {{"gold", 4888}, {"key", 5}, {"life", 3}};
    // Taking out the won kind leaves two, one for each of the other eggs. If gold was won, they
    // must show 5 keys and 3 lives.
    largest.erase(won.type);
    LangFactory* texts = LangFactory::sharedLangFactory();
    std::vector<std::string> shown = captions(game);
    for (const auto& [kind, count] : largest) {
        const std::string caption = std::to_string(count) + texts->getTest("ge") + texts->getTest(kind);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), caption), 1) << caption;
    }
    // The won egg shows the count really granted, which need not be the largest of its kind.
    const std::string wonCaption = std::to_string(won.count) + texts->getTest("ge") + texts->getTest(won.type);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), wonCaption), 1) << wonCaption;
    EXPECT_EQ(vibrations.size(), 1u) << "the other eggs break without vibrating";
}

TEST_F(KickEggTest, AfterTheBreakTapsAnywhereIncludingTheCloseButtonDoNothing) {
    KickEggLayer* game = open();
    for (int i = 0; i < 3; ++i) tapEgg(game, 'L');
    ASSERT_TRUE(game->isFinished());
    const Stock granted = Stock::now();
    const int middleTag = game->getMiddleEgg()->getTag();
    eng::Node* close = game->getCloseMenu()->getChildren().front();
    // The button's position is relative to its menu, so the menu converts it to a screen point.
    backend->tap(close->getParent()->convertToWorldSpace(close->getPosition()));
    backend->step(2);
    // Only a few frames have passed since the break, so the middle egg has not yet burst by
    // itself. Three taps would break it if the game still listened.
    tapEgg(game, 'M');
    tapEgg(game, 'M');
    tapEgg(game, 'M');
    EXPECT_TRUE(onStage(game));
    EXPECT_EQ(game->getMiddleEgg()->getTag(), middleTag);
    EXPECT_EQ(Stock::now(), granted);
    EXPECT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(events->count, 0);
}

TEST_F(KickEggTest, TheHandHintComesAfterFiveSecondsOnlyWhenNoEggWasTapped) {
    KickEggLayer* untouched = open();
    // 4.9 and then 0.3 more seconds fall on either side of the five-second mark.
    seconds(4.9);
    EXPECT_EQ(untouched->getChildByTag(reward_game::HAND_TAG), nullptr);
    seconds(0.3);
    EXPECT_NE(untouched->getChildByTag(reward_game::HAND_TAG), nullptr);
    tapEgg(untouched, 'R');
    EXPECT_EQ(untouched->getChildByTag(reward_game::HAND_TAG), nullptr) << "a tap takes the hand away";
    untouched->closeCallBack(nullptr);
    backend->step(1);

    KickEggLayer* tapped = open();
    seconds(2);
    tapEgg(tapped, 'L');
    // This makes 8 seconds since opening and 6 since the tap, so the hint would show whether its
    // five seconds ran from the start or anew from the tap.
    seconds(6);
    EXPECT_EQ(tapped->getChildByTag(reward_game::HAND_TAG), nullptr);
}

TEST_F(KickEggTest, TheRewardDialogComesAfterTheLightAndItsOkEndsTheGameWithEvent26) {
    KickEggLayer* game = open();
    // OK takes the layer off the stage, and the pointer is still used after that, so the test
    // holds a reference until its release() at the end.
    game->retain();
    for (int i = 0; i < 3; ++i) tapEgg(game, 'R');
    seconds(2.3);
    EXPECT_EQ(rewardDialog(), nullptr);
    EXPECT_TRUE(game->isVisible());
    seconds(0.4);
    ReceiveRewardsSceneDialog* dialog = rewardDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getGiftId(), game->getPrizes().front().type);
    // The game is only hidden while the dialog is up; it leaves the stage and sends its event once
    // OK is pressed.
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(events->count, 0);
    dialog->okBtnOnClick(nullptr);
    backend->step(1);
    EXPECT_EQ(events->count, 1);
    EXPECT_FALSE(onStage(game));
    EXPECT_TRUE(level->islocked());
    game->release();
}

}  // namespace
