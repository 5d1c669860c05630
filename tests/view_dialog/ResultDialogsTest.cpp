// The pass, fail and game-over dialogs on the shipped level table.

#include "DialogTestEnv.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/GameOverDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/ResultDialogParts.h"
#include "services/host/HostBridge.h"
#include "services/host/HostMethodTable.h"
#include "services/texts/LangFactory.h"
#include "View/FindCore/FindScene.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Scene/LoadingScene.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"

using dialogtest::DialogTest;

namespace {

class ResultDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The level records are static and may have been changed by an earlier test, so they are
        // dropped and read from the table again.
        GuanKa::purge();
        GuanKa::init_from_db();
        for (int stars = 1; stars <= 3; ++stars) emptySceneFile("Scenebook/tgpj/tgpj" + std::to_string(stars) + ".sbi");
        // The names come from the dialogs' own lists, so a girl added there gets her scene file
        // here without a change to the test.
        for (const auto& girl : ResultDialogParts::passGirls()) emptySceneFile(ResultDialogParts::girlFile(girl.name));
        for (const auto& girl : ResultDialogParts::faultGirls()) emptySceneFile(ResultDialogParts::girlFile(girl.name));
        emptySceneFile("Scenebook/taoxinposui.sbi");
        // Plain pictures of fixed size are enough: these tests check nodes, texts and times, not
        // looks.
        picture("sbResources/Common/greenBtn.png", 160, 60);
        picture("sbResources/Common/purpleBtn.png", 160, 60);
        picture("sbResources/Common/orangeBtn.png", 160, 60);
        picture("sbResources/Common/closeBtn.png", 50, 50);
        picture("sbResources/passEvaluationDialog/bg.png", 500, 546);
        picture("sbResources/faultEvaluationDialog/bg.png", 500, 440);
        picture("sbResources/faultEvaluationDialog/textField.png", 400, 40);
        HostMethodTable::getInstance().registerMethod(
            HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING,
            [this](const std::vector<std::string>& args) { events.push_back(args.empty() ? "" : args[0]); });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be out of the table before the fixture is
        // destroyed.
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING);
        DialogTest::TearDown();
    }
    int sent(const std::string& text) const { return static_cast<int>(std::count(events.begin(), events.end(), text)); }

    // initialize() already grants the stars and the gold, before the dialog is on the scene or a
    // frame has run. Opening a pass dialog therefore changes the user's record at once.
    PassEvaluationDialog* openPass(const std::string& levelId, int leftSeconds) {
        PassEvaluationDialog* dialog = PassEvaluationDialog::create();
        dialog->initialize(GuanKa::getone(levelId), leftSeconds);
        scene->addChild(dialog, 100);
        return dialog;
    }
    // The dialog is handed condition texts and flags but no level, so the selected level must be
    // set first. In `failed`, true marks a condition that was not met, in the order of the texts.
    FaultEvaluationDialog* openFault(const std::string& levelId, const std::vector<bool>& failed) {
        Config::selectedGuankaId = levelId;
        FaultEvaluationDialog* dialog = FaultEvaluationDialog::create();
        dialog->initialize(GuanKa::getone(levelId)->getContionDesc(), failed);
        scene->addChild(dialog, 100);
        return dialog;
    }

    std::vector<std::string> events;
};

TEST_F(ResultDialogsTest, StarsAtTheThresholdsAreGrantedWithTheirGoldAndCountedUp) {
    GuanKa* level = GuanKa::getone("101");
    ASSERT_NE(level, nullptr);
    // Two stars from half the level's seconds left, three from four fifths.
    const int half = (level->seconds + 1) / 2;
    // Rounded up, like the half above, so it is the smallest whole number of seconds that reaches
    // the share. For a level of 101 s the half is 51 and four fifths are 81.
    const int fourFifths = (4 * level->seconds + 4) / 5;
    // If the two limits fell together, the case one second below four fifths would no longer be a
    // two-star case.
    ASSERT_LT(half, fourFifths);
    // The sums come to 2.2 s for one star, 3.7 s for two and 4.8 s for three. The one-star case
    // has no second for the count in its sum.
    struct Case {
        int left;
        int stars;
        double goldShownAfter;  // from opening: 0.4 s, the stars' wait, the count
    };
    // Rising, because the record keeps the best rating.
    for (const Case& c : {Case{half - 1, 1, 0.4 + 1.8}, Case{half, 2, 0.4 + 2.3 + 1.0},
                          Case{fourFifths - 1, 2, 0.4 + 2.3 + 1.0}, Case{fourFifths, 3, 0.4 + 3.4 + 1.0}}) {
        UserData* user = UserData::sharedUserData();
        // Read anew for each case, since the same user keeps the gold won in the cases before.
        const int goldBefore = user->getAttrValue(UserData::GOLD);
        PassEvaluationDialog* dialog = openPass("101", c.left);
        EXPECT_EQ(dialog->getStars(), c.stars) << c.left << " s left";
        // starGold is counted from zero, so two stars are paid from starGold[1].
        EXPECT_EQ(dialog->getGoldWon(), level->starGold[c.stars - 1]);
        EXPECT_EQ(user->getAttrValue(UserData::GOLD), goldBefore + dialog->getGoldWon());
        EXPECT_EQ(user->getGuankaStar("101"), c.stars);

        // The button is looked at 0.1 s before and 0.1 s after the expected moment. For two stars
        // it must be hidden at 3.6 s and visible at 3.8 s.
        seconds(c.goldShownAfter - 0.1);
        EXPECT_FALSE(dialog->getNextButton()->isVisible()) << "no button before the gold is counted";
        seconds(0.2);
        EXPECT_TRUE(dialog->getNextButton()->isVisible()) << c.left;
        EXPECT_EQ(dialog->getGoldLabel()->getString(), std::to_string(dialog->getGoldWon()));
        EXPECT_EQ(dialog->getTimeLabel()->getString(), std::to_string(c.left));
        EXPECT_NE(dialog->getRootNode()->getChildByTag(ResultDialogParts::GIRL_TAG), nullptr);
        dialog->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

TEST_F(ResultDialogsTest, TheResultEventCarriesEveryCountInOrder) {
    PassEvaluationDialog* pass = openPass("101", 80);
    // Eleven different numbers, so two counts swapped in the event text would show.
    pass->setBiData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // The gold of the pass itself is added to the seventh number, the money found in the round.
    // The fail dialog below wins nothing and reports the plain 7.
    const std::string gold = std::to_string(7 + pass->getGoldWon());
    EXPECT_EQ(sent("tongguan_renshu,mission_id:101,map_id:1"), 1);
    // use_key is expected as 0 although no number is passed for it: the second number, 2, goes to
    // use_eye.
    EXPECT_EQ(sent("mission_result,mission_id:101,map_id:1,use_money:1,use_key:0,use_eye:2,use_time:3,use_broom:4,"
                   "use_lei:5,use_bomb:6,get_money:" + gold + ",get_key:8,get_life:9,get_bomb:10,get_lei:11"),
              1);

    FaultEvaluationDialog* fault = openFault("102", {false});
    fault->setBiData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(sent("shibai_zongcishu,mission_id:102,map_id:2"), 1);
    EXPECT_EQ(sent("mission_result,mission_id:102,map_id:2,use_money:1,use_key:0,use_eye:2,use_time:3,use_broom:4,"
                   "use_lei:5,use_bomb:6,get_money:7,get_key:8,get_life:9,get_bomb:10,get_lei:11"),
              1);
}

TEST_F(ResultDialogsTest, AHiddenLevelOffersOnlyOkAndTheLastLevelOpensGameOver) {
    // A hidden level has no next one to go to, so its button carries the OK text and
    // isShowNextLevel() is false.
    PassEvaluationDialog* hidden = openPass("126", 10);
    EXPECT_FALSE(hidden->isShowNextLevel());
    ASSERT_NE(hidden->getNextButton()->getTextLabel(), nullptr);
    EXPECT_EQ(hidden->getNextButton()->getTextLabel()->getString(), LangFactory::sharedLangFactory()->getTest("Common_OkBtn"));
    hidden->removeFromParentAndCleanup(true);

    // The last level still offers the next-level button. What differs is the press, which puts the
    // game-over dialog on top of this one.
    PassEvaluationDialog* last = openPass(PassEvaluationDialog::LAST_LEVEL, 10);
    EXPECT_TRUE(last->isShowNextLevel());
    EXPECT_EQ(last->getNextButton()->getTextLabel()->getString(),
              LangFactory::sharedLangFactory()->getTest("Common_NextLevelBtn"));
    last->nextBtnOnClick(last->getNextButton());
    backend->step(1);
    bool gameOverShown = false;
    // Only direct children are looked at, so the game-over dialog must hang on the pass dialog
    // itself.
    for (eng::Node* child : last->getChildren()) gameOverShown |= dynamic_cast<GameOverDialog*>(child) != nullptr;
    EXPECT_TRUE(gameOverShown);
    EXPECT_FALSE(eng::Director::getInstance()->isEnding()) << "the pass dialog stays under the game-over dialog";
}

TEST_F(ResultDialogsTest, TheFailDialogTicksTheConditionsMetAndCrossesTheFailed) {
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 4);
    // The flags become the row icons in the same order: false gives the tick, true the cross.
    FaultEvaluationDialog* dialog = openFault("126", {false, true});
    EXPECT_EQ(dialog->getRowIcons(), (std::vector<std::string>{"sbResources/faultEvaluationDialog/right.png",
                                                               "sbResources/faultEvaluationDialog/fault.png"}));
    bool livesShown = false;
    // The expected sentence is built from the shipped text with "4" put in for #num#, matching the
    // lives set above.
    const std::string lives = LangFactory::sharedLangFactory()->createTest("FaultEvaluationDialog_RemainLifeTTF", "#num#", "4");
    for (eng::Node* child : dialog->getPanel()->getChildren()) {
        if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) livesShown |= label->getString() == lives;
    }
    EXPECT_TRUE(livesShown);

    // By now the entrance has run to its end: the girl has come and the heart has been taken away.
    seconds(0.9);
    EXPECT_NE(dialog->getRootNode()->getChildByTag(ResultDialogParts::GIRL_TAG), nullptr);
    EXPECT_EQ(dialog->getPanel()->getChildByTag(FaultEvaluationDialog::HEART_TAG), nullptr) << "the heart broke";
}

TEST_F(ResultDialogsTest, AgainDuringTheEntranceStopsItSoNoGirlComes) {
    // With no lives left, the again button cannot start a round and has to lead to the lives
    // dialog.
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 0);
    FaultEvaluationDialog* dialog = openFault("102", {true});
    // The dialog takes itself off the scene later in this test. The extra reference keeps it valid
    // for the checks that follow and is given back by the release at the end.
    dialog->retain();
    // Early enough to fall within the entrance, before the girl has come and the heart has broken.
    seconds(0.3);
    dialog->againBtnOnClick(nullptr);
    seconds(0.2);
    EXPECT_EQ(dialog->getRootNode()->getChildByTag(ResultDialogParts::GIRL_TAG), nullptr);
    // The heart still being there shows that the entrance was stopped and not merely hurried to
    // its end.
    EXPECT_NE(dialog->getPanel()->getChildByTag(FaultEvaluationDialog::HEART_TAG), nullptr);
    seconds(0.3);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // No lives: the lives dialog is the way on, and closing it leads to the map.
    LifeUpingDialog* lives = nullptr;
    // The lives dialog hangs on the scene, not on the fail dialog, which has left by then.
    for (eng::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<LifeUpingDialog*>(child)) lives = found;
    }
    ASSERT_NE(lives, nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
    // Lets the lives dialog finish coming in before it is closed.
    seconds(1);
    lives->close_OnClick(lives->getCloseButton());
    seconds(0.5);
    EXPECT_NE(dynamic_cast<MapBackGroundScene*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "closing the lives dialog leads on to the map";
    dialog->release();
}

TEST_F(ResultDialogsTest, AgainWithLivesLeftStartsAFreshRoundOfTheSameLevel) {
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 3);
    FaultEvaluationDialog* dialog = openFault("102", {true});
    seconds(0.3);
    dialog->againBtnOnClick(nullptr);
    // The new round comes through the loading screen.
    bool sawLoading = false;
    // The limit of 600 frames turns a round that never starts into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 600; ++frame) {
        backend->step(1);
        eng::Scene* now = eng::Director::getInstance()->getRunningScene();
        // Remembered across frames, because the loading screen is gone again by the time the loop
        // ends.
        sawLoading = sawLoading || dynamic_cast<LoadingScene*>(now) != nullptr;
        if (dynamic_cast<FindScene*>(now)) break;
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_FALSE(eng::Director::getInstance()->isEnding());
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    EXPECT_NE(running, scene);
    EXPECT_NE(dynamic_cast<FindScene*>(running), nullptr);
    // The level was selected by openFault(), and the new round must not have changed it.
    EXPECT_EQ(Config::selectedGuankaId, "102");
}

TEST_F(ResultDialogsTest, FirstLevelButtonsReportTheirFirstPressOnly) {
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 5);
    // A new dialog is opened for each press, so the memory of the first one cannot lie in the
    // dialog. It lies in the user's attribute "again_101", checked below.
    for (int press = 0; press < 2; ++press) {
        FaultEvaluationDialog* dialog = openFault("101", {true});
        seconds(0.3);
        dialog->againBtnOnClick(nullptr);
        // Removed straight after the press, so the next pass of the loop starts without the old
        // dialog.
        dialog->removeFromParentAndCleanup(true);
        backend->step(1);
    }
    EXPECT_EQ(sent("guanka1_zailai,"), 1);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("again_101"), 1);

    struct Case {
        const char* level;
        const char* event;
    };
    // The number in the event does not simply follow the level id: 102 reports as guanka2, but 107
    // as guanka6.
    for (const Case& c : {Case{"102", "guanka2_xiayiguan,"}, Case{"107", "guanka6_xiayiguan,"}}) {
        ResultDialogParts::applyFirstTimeFlag(c.level, true);
        ResultDialogParts::applyFirstTimeFlag(c.level, true);
        EXPECT_EQ(sent(c.event), 1) << c.level;
    }
    // Events from the steps above are already in the list, so it is the unchanged length that
    // shows nothing was sent for level 106.
    const std::size_t before = events.size();
    ResultDialogParts::applyFirstTimeFlag("106", true);
    ResultDialogParts::applyFirstTimeFlag("106", false);
    EXPECT_EQ(events.size(), before) << "level 106 has no flag";
}

}  // namespace
