// The pause dialog, the reward dialog, tips, introductions, the three gags
// over the round and the logo.

#include "DialogTestEnv.h"

#include "View/Dialog/GamePausedDialog.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Dialog/LiePing.h"
#include "View/Dialog/LogoDialog.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "View/Dialog/SunflowerSceneEffect.h"
#include "View/Dialog/Tips.h"
#include "View/Dialog/WindowsErrorDialog.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileTimes.h"
#include "data/Config.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

using dialogtest::DialogTest;
using dialogtest::EventCounter;
using dialogtest::Underneath;

namespace {

// Expected strings are read from the language table by key, so rewording a text does not break
// these tests, but renaming a key does.
std::string text(const std::string& key) { return LangFactory::sharedLangFactory()->getTest(key); }

// Every label text below a node.
void collectTexts(eng::Node* node, std::vector<std::string>& out) {
    // The node itself is checked before its children, so out fills parent first, in child order. A
    // label's own children are searched too.
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) out.push_back(label->getString());
    for (eng::Node* child : node->getChildren()) collectTexts(child, out);
}
// The match is on a whole label string: a label that merely contains the wanted words does not
// count.
bool showsText(eng::Node* node, const std::string& wanted) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

class RoundDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        picture("sbResources/Common/greenBtn.png", 160, 60);
        picture("sbResources/Common/purpleBtn.png", 160, 60);
        picture("sbResources/Common/orangeBtn.png", 160, 60);
        picture("sbResources/Common/tipsBtn.png", 40, 40);
        picture("sbResources/Common/tou4ming2.png", 4, 4, {0, 0, 0, 0});
        picture("sbResources/Common/windows_error.png", 300, 200);
        picture("sbResources/GamePausedDialog/bg.png", 400, 438);
        picture("sbResources/GamePausedDialog/textField.png", 340, 40);
        picture("test/rewardbg.png", 491, 527);
        for (const char* file : {"Scenebook/MapGuide/hands.sbi", "Scenebook/Effect/lieping/crackedScreen.sbi",
                                 "Scenebook/Effect/Sunflower/mum.sbi", "Scenebook/Effect/Sunflower/mum2.sbi"}) {
            emptySceneFile(file);
        }
        // This replaces the empty file with a real tree, because the reward tests need the members
        // bg and goodsPH to be bound. goodsPH sits inside bg, so texts and goods are both found
        // below getBg().
        sceneFile("Scenebook/ReceiveRewardsDialog.sbi", R"({"version": 1, "root": {"type": "layer", "children": [
            {"type": "sprite", "member": "bg", "file": "test/rewardbg.png", "position": [400, 240],
             "children": [{"type": "node", "member": "goodsPH", "position": [245, 300]}]}]}})");
        under = Underneath::create();
        scene->addChild(under);
    }
    // The stream opens truncating, so the json replaces what emptySceneFile wrote under that name.
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns.
    void sceneFile(const std::string& name, const std::string& json) {
        emptySceneFile(name);
        std::ofstream(std::filesystem::path(dir) / "pictures" / name) << json;
    }
    // Finds a menu entry by the text shown anywhere below it. The result is null when no entry
    // shows the text, or when the one that does is not a MenuItem, so check it before tapping.
    eng::MenuItem* buttonWithText(eng::Menu* menu, const std::string& key) {
        for (eng::Node* child : menu->getChildren()) {
            if (showsText(child, text(key))) return dynamic_cast<eng::MenuItem*>(child);
        }
        return nullptr;
    }
    // A node's position is relative to its parent, so the parent converts it to the world point
    // that is tapped. The node must be attached to a parent. The single step afterwards lets the
    // tap take effect before the caller checks anything.
    void tapOn(eng::Node* node) {
        backend->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        backend->step(1);
    }
    Underneath* under = nullptr;
};

TEST_F(RoundDialogsTest, PauseShowsTheConditionsFiftyApartAndEachButtonRaisesItsEvent) {
    // One row per button: the text key that finds it, the event it must raise, and whether the
    // shade fades along with the panel.
    struct Case {
        const char* button;
        EDataSaveType event;
        bool shadeFades;
    };
    for (const Case& c : {Case{"Common_ContinueGameBtn", EVENT_ROUND_RESUME, true},
                          Case{"Common_EndGameBtn", EVENT_END_ROUND_FROM_PAUSE, false}}) {
        // Both events are counted for either button, so a press that raises the wrong event, or
        // both, is noticed.
        EventCounter resumed(EVENT_ROUND_RESUME);
        EventCounter ended(EVENT_END_ROUND_FROM_PAUSE);
        GamePausedDialog* dialog = GamePausedDialog::create();
        dialog->initialize({"1. a", "2. b", "3. c"});
        scene->addChild(dialog, 100);
        // The dialog takes itself off the scene later on, and the test still asks for its parent
        // after that. The extra reference keeps it alive until the release at the end of the loop.
        dialog->retain();
        ASSERT_EQ(dialog->getLineFrames().size(), 3u);
        // 438 is the height given to bg.png in SetUp, so the three lines stand at 273.75, 223.75
        // and 173.75.
        EXPECT_FLOAT_EQ(dialog->getLineFrames()[0]->getPositionY(), 0.625f * 438);
        EXPECT_FLOAT_EQ(dialog->getLineFrames()[1]->getPositionY(), 0.625f * 438 - 50);
        EXPECT_FLOAT_EQ(dialog->getLineFrames()[2]->getPositionY(), 0.625f * 438 - 100);
        // The entrance has to be over before a button is pressed.
        seconds(1.5);

        eng::MenuItem* button = buttonWithText(dialog->getMenu(), c.button);
        ASSERT_NE(button, nullptr) << c.button;
        tapOn(button);
        // The sum shows that exactly one event was raised; the next check shows that it was the
        // right one.
        EXPECT_EQ(resumed.count + ended.count, 1) << "at once, while the panel is still there";
        EXPECT_EQ(c.event == EVENT_ROUND_RESUME ? resumed.count : ended.count, 1);
        EXPECT_NE(dialog->getParent(), nullptr);
        // A second press while it leaves raises nothing more.
        tapOn(buttonWithText(dialog->getMenu(), "Common_ContinueGameBtn"));
        EXPECT_EQ(resumed.count + ended.count, 1);

        // A look partway through the exit: on resume the shade must already be below its full
        // opacity of 100, on end it must still be at 100. After a further 0.2 s the dialog must be
        // off the scene in both cases.
        seconds(0.25);
        eng::Node* shade = dialog->getChildByTag(BaseModeDialog::SHADE_TAG);
        ASSERT_NE(shade, nullptr);
        if (c.shadeFades) {
            EXPECT_LT(shade->getOpacity(), 100);
        } else {
            EXPECT_EQ(shade->getOpacity(), 100) << "end leaves the shade in place";
        }
        seconds(0.2);
        EXPECT_EQ(dialog->getParent(), nullptr);
        dialog->release();
        EXPECT_EQ(under->touches, 0);
    }
}

// Goes through the gift names one by one and compares the text with the table entry "getgift_"
// plus the name, where #num# is replaced by the amount 3.
TEST_F(RoundDialogsTest, TheRewardDialogNamesEachKindOfReward) {
    for (const std::string gift : {"gold", "key", "life", "atom", "leifeng"}) {
        ReceiveRewardsSceneDialog* dialog = ReceiveRewardsSceneDialog::createFromSceneFile();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getBg(), nullptr);
        ASSERT_NE(dialog->getGoodsPH(), nullptr);
        // No callback target is given here; the callback is covered by the next test.
        dialog->initialize(gift, 3, nullptr, nullptr);
        scene->addChild(dialog, 100);
        EXPECT_TRUE(showsText(dialog->getBg(), LangFactory::convertKeyWord(text("getgift_" + gift), "#num#", "3")))
            << gift;
        EXPECT_TRUE(showsText(dialog->getBg(), text("ReceiveRewardsSceneDialog_Title")));
        ASSERT_EQ(dialog->getGoodsPH()->getChildrenCount(), 1u);
        // The atom picture is enlarged to 1.5, the other four gifts stay at their own size.
        EXPECT_FLOAT_EQ(dialog->getGoodsPH()->getChildren()[0]->getScale(), gift == "atom" ? 1.5f : 1.0f) << gift;
        // Each dialog is taken down before the next gift, so the dialogs do not pile up on the
        // scene.
        dialog->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

// Counts how often the dialog calls back. It derives from eng::Ref so that it can serve as the
// target of a callfunc_selector.
class Closed : public eng::Ref {
public:
    void done() { ++calls; }
    int calls = 0;
};

TEST_F(RoundDialogsTest, ACappedRewardSaysSoAndOkCallsBackAndCloses) {
    UserData* user = UserData::sharedUserData();
    // Lives are first set to the maximum and then raised by one more, which is what makes
    // is_Full() true. The assertion after it guards this precondition, since the "not enough room"
    // text depends on it.
    user->setAttrValue(UserData::LIFE, user->get_max_life());
    user->addAttrValue(UserData::LIFE, 1);
    ASSERT_TRUE(user->is_Full());
    Closed closed;
    ReceiveRewardsSceneDialog* dialog = ReceiveRewardsSceneDialog::createFromSceneFile();
    // closed lives on the stack and is passed by address, so it has to outlive the dialog;
    // declaring it first in the test ensures that.
    dialog->initialize("life", 1, &closed, callfunc_selector(Closed::done));
    scene->addChild(dialog, 100);
    backend->step(1);
    EXPECT_TRUE(showsText(dialog->getBg(), LangFactory::convertKeyWord(text("ReceiveRewardsSceneDialog_NoEnoughTTF"),
                                                                        "#goods#", text("life"))));

    // The tip about lives opens over the dialog; any tap closes it.
    dialog->tipsBtnOnClick(dialog->getTipsButton());
    backend->step(1);
    bool tipShown = false;
    for (eng::Node* child : dialog->getChildren()) tipShown |= dynamic_cast<Tips*>(child) != nullptr;
    EXPECT_TRUE(tipShown);
    backend->tap(eng::Vec2(20, 20));
    backend->step(1);
    for (eng::Node* child : dialog->getChildren()) EXPECT_EQ(dynamic_cast<Tips*>(child), nullptr);
    // Closing the tip must not count as closing the dialog, so nothing has been called back yet.
    EXPECT_EQ(closed.calls, 0);

    // OK works without a sender, and both effects are immediate: no step runs before the checks.
    // The one child left on the scene is the node underneath.
    dialog->okBtnOnClick(nullptr);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(RoundDialogsTest, ATipGrowsALineForEveryTwoHundredTwentyPointsAndHangsAwayFromItsButton) {
    // The text width is divided by 220 in whole numbers: 500 / 220 gives 2 extra lines, so the
    // height is 30 + 2 * 30 + 5 = 95. A width of 219 gives none, so it is 30 + 5 = 35.
    EXPECT_EQ(Tips::labelBox(eng::Size(500, 30), 220), eng::Size(220, 30 + 2 * 30 + 5));
    EXPECT_EQ(Tips::labelBox(eng::Size(219, 30), 220), eng::Size(220, 35));

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(100, 50);
    eng::MenuItem* anchorItem = eng::MenuItem::create();
    anchorItem->setPosition(300, 100);
    menu->addChild(anchorItem);
    scene->addChild(menu);
    Tips* tip = Tips::create();
    // LEFT_TOP anchors the bubble by its lower right corner, so it extends left and up from the
    // button. Its position is the button's world point: 100 + 300 = 400 and 50 + 100 = 150.
    tip->initialize(anchorItem, "短", Tips::LEFT_TOP, 220);
    scene->addChild(tip, 100);
    EXPECT_EQ(tip->getBubble()->getAnchorPoint(), eng::Vec2(1, 0));
    EXPECT_EQ(tip->getBubble()->getPosition(), eng::Vec2(400, 150));
}

TEST_F(RoundDialogsTest, TheBesomEndsTheCrackedScreenAtOnceAndTheRoundPlaysOnUnderIt) {
    // Keeps the nodes handed to the callback, so the test can check that the effect reports
    // itself, and does so once.
    class Forget : public eng::Ref {
    public:
        void gone(eng::Node* node) { forgotten.push_back(node); }
        std::vector<eng::Node*> forgotten;
    } round;
    LiePing* crack = LiePing::create();
    crack->initialize(&round, callfuncN_selector(Forget::gone));
    scene->addChild(crack, 3);
    backend->step(1);
    // The flag is set while the cracked screen is up and must be cleared when it goes; otherwise
    // it would outlast the effect, as it is global.
    EXPECT_TRUE(Config::notShowTishi);
    backend->tap(eng::Vec2(400, 240));
    backend->step(1);
    EXPECT_EQ(under->touches, 1) << "the cracked screen takes no touches";

    ComEventDispacher::getInstance()->dispachEvent(EVENT_BESOM_USED);
    // Checked before the next step: the owner hears of the end during the dispatch itself.
    EXPECT_EQ(round.forgotten, (std::vector<eng::Node*>{crack}));
    backend->step(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_FALSE(Config::notShowTishi);
    // Nobody listens any more.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BESOM_USED);
    EXPECT_EQ(round.forgotten.size(), 1u);
}

TEST_F(RoundDialogsTest, TheCrackedScreenGoesByItselfWhenItsAnimationEnds) {
    LiePing* crack = LiePing::create();
    // Without a target the effect must still end and remove itself.
    crack->initialize(nullptr, nullptr);
    scene->addChild(crack, 3);
    // The effect ends 0.1 s before the scene file's full length; the added 0.05 s is slack for
    // frame steps.
    seconds(SceneFileTimes::getseconds("Scenebook/Effect/lieping/crackedScreen.sbi") - 0.1 + 0.05);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(RoundDialogsTest, TheFakeErrorBlocksTheRoundUntilItIsTapped) {
    WindowsErrorDialog* error = WindowsErrorDialog::create();
    scene->addChild(error, 3);
    backend->step(1);
    // An early tap is swallowed: it neither closes the box nor reaches the round below.
    backend->tap(eng::Vec2(20, 20));
    backend->step(1);
    EXPECT_EQ(under->touches, 0);
    EXPECT_NE(error->getParent(), nullptr);
    // After this wait a tap closes the box, and that tap does not reach the round either.
    seconds(2.1);
    backend->tap(eng::Vec2(400, 240));
    backend->step(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(under->touches, 0);
}

TEST_F(RoundDialogsTest, TheSunflowerClosesOnATapAnywhereAfterItHasGrown) {
    SunflowerSceneEffect* flower = SunflowerSceneEffect::create();
    scene->addChild(flower, 3);
    // The flower removes itself when closed, and its parent is read after that, so the test holds
    // a reference.
    flower->retain();
    // Both phases end 0.1 s before the length of their scene file, mum for growing and mum2 for
    // closing.
    const double grow = SceneFileTimes::getseconds("Scenebook/Effect/Sunflower/mum.sbi") - 0.1;
    const double close = SceneFileTimes::getseconds("Scenebook/Effect/Sunflower/mum2.sbi") - 0.1;
    backend->tap(eng::Vec2(30, 30));
    backend->step(1);
    EXPECT_FALSE(flower->isClosing()) << "not before it has grown";
    seconds(grow);
    backend->tap(eng::Vec2(30, 30));
    backend->step(1);
    EXPECT_TRUE(flower->isClosing());
    // The shade goes as soon as closing starts, not when it ends.
    EXPECT_EQ(flower->getChildByTag(BaseModeDialog::SHADE_TAG), nullptr);
    seconds(close + 0.05);
    EXPECT_EQ(flower->getParent(), nullptr);
    EXPECT_EQ(under->touches, 0);
    flower->release();
}

// The waits add up to a clock: no logo at 0.45 s, present at 0.55, half faded in at 1.05, full at
// 1.6 and still at 3.5, about half again at 4.1, gone at 4.6. Changing one wait shifts all the
// later checks.
TEST_F(RoundDialogsTest, TheLogoFadesInStaysAndFadesOutOnItsClock) {
    picture("logo/workroomLogo.png", 200, 100);
    LogoDialog* logo = LogoDialog::create();
    scene->addChild(logo);
    seconds(0.45);
    EXPECT_EQ(logo->getLogo(), nullptr);
    seconds(0.1);
    ASSERT_NE(logo->getLogo(), nullptr);
    // From here on this local hides the fixture's picture() helper. The node is not retained, so
    // it must not be read once the logo is gone.
    eng::Node* picture = logo->getLogo();
    seconds(0.5);  // halfway through the fade-in
    EXPECT_NEAR(picture->getOpacity(), 128, 12);
    seconds(0.55);
    EXPECT_EQ(picture->getOpacity(), 255);
    seconds(1.9);
    EXPECT_EQ(picture->getOpacity(), 255);
    seconds(0.6);
    EXPECT_NEAR(picture->getOpacity(), 128, 20);
    seconds(0.5);
    EXPECT_EQ(logo->getLogo(), nullptr) << "gone 4.5 s after the start";
}

TEST_F(RoundDialogsTest, AnIntroductionLeavesOnOk) {
    picture("sbResources/IntroduceBox/bg.png", 400, 253);
    picture("sbResources/Common/okBtn.png", 60, 60);
    IntroduceBoxDialog* box = IntroduceBoxDialog::create();
    // The number picks the text: 0 shows the entry whose key ends in _0.
    box->initialize(0);
    scene->addChild(box, 100);
    EXPECT_TRUE(showsText(box->getPanel(), text("IntroduceBoxDialog_InfoTTF_0")));
    seconds(1);
    // OK is the sole entry of the menu, which is why the first child can be taken as the button.
    ASSERT_EQ(box->getMenu()->getChildrenCount(), 1u);
    eng::Node* ok = box->getMenu()->getChildren()[0];
    EXPECT_TRUE(ok->isVisible());
    // Anchored at (0.8, 0.2) on the panel's lower right corner.
    tapOn(ok);
    seconds(0.4);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
