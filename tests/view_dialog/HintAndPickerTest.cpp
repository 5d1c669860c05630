// The target hint's timing and layout, and the special-item picker.

#include "DialogTestEnv.h"

#include "View/Dialog/ConditionHintDialog.h"
#include "View/Dialog/SpecitalItemComponent.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"

using dialogtest::DialogTest;
using dialogtest::EventCounter;
using dialogtest::LogCapture;

namespace {

// The hint's grow-in before the texts appear.
constexpr double GROW = 0.1 + 0.2 + 5 * 0.1;

// Shows hints in an otherwise empty scene and moves the clock to fixed moments of their life: the
// grow-in of 0.8 seconds, the stay and the shrinking.
class HintTest : public DialogTest {
protected:
    ConditionHintDialog* showHint(const std::vector<std::string>& texts, float duration) {
        ConditionHintDialog* hint = ConditionHintDialog::create();
        hint->initialize(texts, duration, false, false, false);
        scene->addChild(hint, 200);
        return hint;
    }
    // Relies on the hint being the scene's single child. A second hint, or any other node in the
    // scene, would make this false although a hint is visible.
    bool shown() const { return scene->getChildrenCount() == 1; }
};

TEST_F(HintTest, EachDurationStaysItsTimeAndShrinksAway) {
    struct Case {
        float duration;
        double stay;
        double shrink;
    };
    // The whole life is grow-in plus stay plus shrink. For TWO_SECOND that is 0.8 + 2.0 + 0.2 =
    // 3.0 seconds, so the hint must be there at 2.95 and gone at 3.05.
    for (const Case& c : {Case{ConditionHintDialog::ONE_SECOND, 0.675, 0.18}, Case{ConditionHintDialog::TWO_SECOND, 2.0, 0.2},
                          Case{ConditionHintDialog::THREE_SECOND, 4.2, 0.2}}) {
        showHint({"a"}, c.duration);
        seconds(GROW + c.stay + c.shrink - 0.05);
        EXPECT_TRUE(shown()) << c.duration;
        // Crosses the end of the hint's life. It also clears the scene for the next case, which
        // shown() needs.
        seconds(0.1);
        EXPECT_FALSE(shown()) << c.duration;
    }
}

TEST_F(HintTest, OnlyTheLongHintCountsThreeTwoOne) {
    ConditionHintDialog* shortHint = showHint({"a"}, ConditionHintDialog::TWO_SECOND);
    // At 2.7 seconds the short hint is still in its stay, so the 0 means that it does not count,
    // not that it has finished.
    seconds(GROW + 1.9);
    EXPECT_EQ(shortHint->getCountdownValue(), 0);
    // Brings the first hint to 3.7 seconds, past its end at 3.0. Its pointer must not be used from
    // here on.
    seconds(1);

    ConditionHintDialog* hint = showHint({"a"}, ConditionHintDialog::THREE_SECOND);
    seconds(GROW + 0.05);
    EXPECT_EQ(hint->getCountdownValue(), 3);
    // Counted from the end of the grow-in, the checks fall at 0.05, 1.65, 2.35 and 3.05 seconds
    // and expect 3, 2, 1 and 0. The stay lasts 4.2 seconds, so the 0 is reached while the hint is
    // still up.
    seconds(1.6);
    EXPECT_EQ(hint->getCountdownValue(), 2);
    seconds(0.7);
    EXPECT_EQ(hint->getCountdownValue(), 1);
    seconds(0.7);
    EXPECT_EQ(hint->getCountdownValue(), 0);
}

TEST_F(HintTest, TheTextsPopInWithThePanel) {
    ConditionHintDialog* hint = showHint({"a", "b"}, ConditionHintDialog::ONE_SECOND);
    seconds(0.2);  // halfway through the grow-in
    int labels = 0;
    // The node may hold other children, such as pictures, so only those that are labels add 1.
    for (eng::Node* child : hint->getHintNode()->getChildren()) labels += dynamic_cast<eng::LabelTTF*>(child) != nullptr;
    EXPECT_EQ(labels, 2) << "the panel grows in blank";
}

TEST_F(HintTest, TextsStandAtTheirHeights) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<float> heights;
    };
    // Up to three texts stand 50 apart and centred on -2: two of them at -2 + 25 = 23 and -2 - 25
    // = -27. A fourth leaves the first three in place and stands at 0.
    for (const Case& c : {Case{{"a"}, {-2}}, Case{{"a", "b"}, {23, -27}}, Case{{"a", "b", "c"}, {48, -2, -52}},
                          Case{{"a", "b", "c", "d"}, {48, -2, -52, 0}}}) {
        ConditionHintDialog* hint = showHint(c.texts, ConditionHintDialog::TWO_SECOND);
        seconds(GROW + 0.05);
        std::vector<float> heights;
        for (eng::Node* child : hint->getHintNode()->getChildren()) {
            if (dynamic_cast<eng::LabelTTF*>(child)) heights.push_back(child->getPositionY());
        }
        // The lists are compared in child order, so the texts must also have been added from first
        // to last.
        EXPECT_EQ(heights, c.heights) << c.texts.size() << " texts";
        // Together with the 0.85 seconds before, this passes the hint's end at 3.0, so hints of
        // different cases never overlap.
        seconds(3);
    }
}

// Receives the picker's callback and records every call, so a test can check which items were
// asked for, in what order and with which flag.
class ItemChoice : public eng::Ref {
public:
    void chosen(eng::Node* item, bool* isLeiFeng) {
        tags.push_back(item->getTag());
        // The flag arrives as a pointer and is read at once, so nothing depends on how long the
        // caller keeps it.
        flags.push_back(*isLeiFeng);
    }
    std::vector<int> tags;
    std::vector<bool> flags;
};

class PickerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const std::string folder = "sbResources/SpecitalItemComponent/";
        picture(folder + "bg.png", 144, 273);
        picture(folder + "atom.png", 60, 60);
        picture(folder + "leifeng.png", 60, 60);
        for (int i = 1; i <= 8; ++i) picture(folder + "shengzi_0" + std::to_string(i) + ".png", 20, 60);
        picture(folder + "haveToolBg.png", 30, 30);
        picture(folder + "haveToolBg_none.png", 30, 30);
        picker = SpecitalItemComponent::create();
        // The cast turns a member of ItemChoice into the picker's general callback type. It is
        // valid only because the target passed along really is an ItemChoice.
        picker->initialize(&choice, static_cast<SpecitalItemComponent::ItemCallback>(&ItemChoice::chosen));
        scene->addChild(picker, 50);
        backend->step(1);
    }
    // Tag 0 is the atom and tag 1 the leifeng item. The same tags reach the callback.
    eng::Node* item(int tag) { return picker->getItemMenu()->getChildByTag(tag); }
    // Tells from the texture's key which badge is shown: the name with "_none" stands for an empty
    // stock. Without a badge or texture the result is an empty string.
    std::string badgePicture(int tag) {
        auto* badge = dynamic_cast<eng::Sprite*>(item(tag)->getChildByTag(SpecitalItemComponent::BADGE_TAG));
        return badge && badge->getTexture() ? badge->getTexture()->getKey() : "";
    }
    // The rope hangs below the raised panel: x 75–95, y 394–454 on screen.
    const eng::Vec2 rope{85, 420};

    ItemChoice choice;
    SpecitalItemComponent* picker = nullptr;
};

TEST_F(PickerTest, PullingTheRopeTwiceWithinItsAnimationLowersThePanelOnce) {
    LogCapture log;
    // Kept for two uses: the panel must return to exactly this height, and the distance it travels
    // tells where the rope has gone.
    const float raisedY = picker->getPanel()->getPositionY();
    EXPECT_FLOAT_EQ(raisedY, 231 + 480);
    backend->tap(rope);
    seconds(0.3);
    EXPECT_TRUE(picker->isOpened());
    const float loweredY = picker->getPanel()->getPositionY();
    EXPECT_NEAR(loweredY, 480 - 35, 0.5);
    // The rope moved down with the panel: tap it where it is now.
    backend->tap(eng::Vec2(85, rope.y - (raisedY - loweredY)));
    // About 711 - 445 = 266 points separate the two positions, so the second tap lands near y 154.
    // It comes 0.3 seconds after the first, while the rope is still blocked.
    seconds(0.1);
    EXPECT_TRUE(picker->isOpened());
    // A refused pull writes this entry. One entry means that the first tap was accepted and the
    // second was not.
    EXPECT_EQ(log.count("iscanTouchShenZi,false"), 1);

    // One second after the first pull the rope can be used again.
    seconds(0.6);
    EXPECT_TRUE(picker->isCanTouchRope());
    // The same call lowers a raised panel and raises a lowered one. Here it raises it.
    picker->sanjiaoMenuClick();
    seconds(0.5);
    EXPECT_FALSE(picker->isOpened());
    EXPECT_FLOAT_EQ(picker->getPanel()->getPositionY(), raisedY);
}

TEST_F(PickerTest, RopeIsRefusedUntilTheRoundStarts) {
    LogCapture log;
    picker->setpause();
    backend->tap(rope);
    seconds(0.3);
    EXPECT_FALSE(picker->isOpened());
    // The refusal is logged, which shows that the tap did reach the rope and was turned down, not
    // that it missed.
    EXPECT_EQ(log.count("iscanTouchShenZi,false"), 1);
    picker->setresume();
    backend->tap(rope);
    seconds(0.3);
    EXPECT_TRUE(picker->isOpened());
}

TEST_F(PickerTest, UsingTheLastAtomRaisesItsEventEmptiesTheBadgeAndRaisesThePanel) {
    UserData* user = UserData::sharedUserData();
    user->setAttrValue(UserData::ATOM, 1);
    // The stock was changed directly in the player's data, so the badge is refreshed by hand
    // before its picture is checked.
    picker->add_Number(item(0));
    EXPECT_EQ(badgePicture(0).find("_none"), std::string::npos);
    picker->sanjiaoMenuClick();
    seconds(1);
    ASSERT_TRUE(picker->isOpened());

    EventCounter atomUsed(EVENT_ATOM_CHOSEN);
    // The flag is static and could still be set from earlier. Clearing it makes sure that the
    // click is what sets it.
    UserData::is_atom = false;
    picker->menuItemOnClick(item(0));
    EXPECT_EQ(atomUsed.count, 1);
    EXPECT_TRUE(UserData::is_atom);
    EXPECT_EQ(user->getAttrValue(UserData::ATOM), 0);
    EXPECT_NE(badgePicture(0).find("haveToolBg_none"), std::string::npos);
    // No time passes after the click, so the panel counts as closed as soon as it starts to rise,
    // not when it arrives.
    EXPECT_FALSE(picker->isOpened());
    // An owned item goes out as an event. The callback is kept for items the player lacks.
    EXPECT_TRUE(choice.tags.empty());
}

TEST_F(PickerTest, AnItemNotOwnedAsksForItsIntroductionAndChangesNoCount) {
    UserData* user = UserData::sharedUserData();
    user->setAttrValue(UserData::ATOM, 0);
    user->setAttrValue(UserData::LEIFENG, 0);
    EventCounter atomUsed(EVENT_ATOM_CHOSEN);
    EventCounter leiFengUsed(EVENT_LEIFENG_CHOSEN);
    picker->menuItemOnClick(item(0));
    picker->menuItemOnClick(item(1));
    EXPECT_EQ(choice.tags, (std::vector<int>{0, 1}));
    // The flag separates the two items: false for the atom, true for leifeng.
    EXPECT_EQ(choice.flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(user->getAttrValue(UserData::ATOM), 0);
    EXPECT_EQ(user->getAttrValue(UserData::LEIFENG), 0);
    // Adding both counters checks in one line that neither item was used.
    EXPECT_EQ(atomUsed.count + leiFengUsed.count, 0);
}

TEST_F(PickerTest, LeiFengInStockIsUsedThroughItsOwnEvent) {
    UserData* user = UserData::sharedUserData();
    user->setAttrValue(UserData::LEIFENG, 2);
    EventCounter leiFengUsed(EVENT_LEIFENG_CHOSEN);
    picker->menuItemOnClick(item(1));
    EXPECT_EQ(leiFengUsed.count, 1);
    EXPECT_EQ(user->getAttrValue(UserData::LEIFENG), 1);
    // One of the two is left, so the badge must not change to its empty picture.
    EXPECT_EQ(badgePicture(1).find("_none"), std::string::npos);
}

}  // namespace
