/*
 * Runs the engine-backed screen of the host on a headless backend: question boxes, shaking,
 * quitting and the result of a battle. The fixture starts an empty scene; tests call EngineHostUi,
 * feed taps and keys through the backend, and step frames for the effects to show. Answers come
 * back through a callback into answers_. The last test needs no screen and checks how a battle
 * report is read and worded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "app/AudioHelper.h"
#include "desktop/BattleResult.h"
#include "desktop/EngineHostUi.h"
#include "desktop/HostDialog.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/LabelTTF.h"
#include "services/texts/LangFactory.h"

namespace {

// Sets up content root, texts, backend and running scene, in that order, and takes them down
// again. Texts, caches and director are shared by the process, so a test may change them only if
// TearDown restores them.
class EngineHostUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = eng::FileUtils::getInstance().getContentRoot();
        eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
        // The host's words come from the shipped texts, in Chinese unless a test says otherwise.
        LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
        // Needed after the change of content root, or texts already read from the previous root
        // would stay in use.
        LangFactory::sharedLangFactory()->reload();
        backend_ = std::make_unique<eng::HeadlessBackend>();
        ASSERT_TRUE(backend_->ok());
        director()->reset();
        // The boxes are added as children of the running scene, so there has to be one before any
        // test asks a question.
        director()->runWithScene(eng::Scene::create());
        backend_->step();
    }
    void TearDown() override {
        director()->reset();
        // The engine's caches outlive the test otherwise.
        eng::LabelTTF::purgeCachedTextures();
        eng::TextureCache::getInstance().removeAllTextures();
        backend_.reset();
        LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
        eng::FileUtils::getInstance().setContentRoot(previousRoot_);
        // Comes after the root is back, so that the texts are read from there again.
        LangFactory::sharedLangFactory()->reload();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    HostDialog* shownDialog() const {
        for (eng::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<HostDialog*>(child)) return dialog;
        }
        return nullptr;
    }
    // Asks a question whose harmless answer is No. The callback writes to answers_, and a box
    // still open answers when its scene goes away, so the director has to be reset while the
    // fixture's members exist.
    void ask() {
        ui_.confirm("结束游戏？", "结束", "继续", SafeAnswer::No, [this](bool yes) { answers_.push_back(yes); });
    }

    std::unique_ptr<eng::HeadlessBackend> backend_;
    EngineHostUi ui_;
    std::vector<bool> answers_;
    std::string previousRoot_;
};

TEST_F(EngineHostUiTest, DialogAnswersByItsButtonsAndSwallowsOtherTouches) {
    for (bool yes : {true, false}) {
        answers_.clear();
        ask();
        HostDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        // A tap outside both buttons answers nothing and keeps the box.
        backend_->tap(eng::Vec2(20, 460));
        backend_->step();
        EXPECT_TRUE(answers_.empty());
        // The same pointer shows that the box was kept, not closed and opened again.
        ASSERT_EQ(shownDialog(), dialog);
        eng::Rect button = yes ? dialog->yesRect() : dialog->noRect();
        backend_->tap(eng::Vec2(button.getMidX(), button.getMidY()));
        backend_->step();
        EXPECT_EQ(answers_, std::vector<bool>{yes});
        EXPECT_EQ(shownDialog(), nullptr);
    }
}

TEST_F(EngineHostUiTest, BackKeyOrSceneChangeAnswersNoOnce) {
    ask();
    backend_->keyBack();
    backend_->step();
    EXPECT_EQ(answers_, std::vector<bool>{false});
    EXPECT_EQ(shownDialog(), nullptr);

    answers_.clear();
    ask();
    director()->replaceScene(eng::Scene::create());
    // The box goes with its scene, and its callback must still be called, since whoever asked is
    // waiting. Two frames make a second answer visible if there were one.
    backend_->step(2);
    EXPECT_EQ(answers_, std::vector<bool>{false});
}

// The keyboard frames the button that loses nothing first, Tab moves to the
// other, Enter answers with the framed one; no key reaches the game.
TEST_F(EngineHostUiTest, TheKeyboardAnswersWithTheFramedButton) {
    struct Keys {
        int tabs;
        bool answer;
    };
    // The first Tab below only shows the frame, so tabs counts the further ones: none leaves it on
    // No, one moves it to Yes, and two bring it round to No again.
    for (const Keys k : {Keys{0, false}, Keys{1, true}, Keys{2, false}}) {
        answers_.clear();
        ask();
        HostDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        backend_->navigationKey(eng::NavigationKey::Tab);  // shows the frame
        EXPECT_EQ(dialog->focusedButton(), 1) << "the first frame is on the button that loses nothing";
        for (int i = 0; i < k.tabs; ++i) backend_->navigationKey(eng::NavigationKey::Tab);
        EXPECT_TRUE(answers_.empty());
        backend_->navigationKey(eng::NavigationKey::Enter);
        backend_->step();
        EXPECT_EQ(answers_, std::vector<bool>{k.answer}) << k.tabs << " more Tabs";
        EXPECT_EQ(shownDialog(), nullptr);
    }
}

TEST_F(EngineHostUiTest, ShakeMovesThePictureAndPutsItBack) {
    eng::Scene* scene = director()->getRunningScene();
    ui_.vibrate(500);
    float widest = 0;
    int frames = 0;
    // The shake is found by its tag until it has finished. The bound of 120 frames makes a shake
    // that never ends fail the test instead of hanging it.
    while (scene->getActionByTag(EngineHostUi::SHAKE_ACTION_TAG) && frames < 120) {
        backend_->step();
        ++frames;
        widest = std::max(widest, std::abs(scene->getPositionX()));
    }
    EXPECT_GT(widest, 3.0f);
    // 500 ms at 60 frames per second, give or take a frame.
    EXPECT_NEAR(frames, 30, 1);
    // Compared exactly: a remainder left by each shake would add up and move the picture for good.
    EXPECT_EQ(scene->getPositionX(), 0);
    EXPECT_EQ(scene->getPositionY(), 0);
}

TEST_F(EngineHostUiTest, QuitStopsMusicClosesSettingsAndEndsTheRun) {
    TempDir dir;
    ASSERT_TRUE(eng::Settings::getInstance().open(dir.file("settings.sqlite")));
    // Switched on first, so that there is music playing for quit() to stop.
    AudioHelper::setPlayMusicEnabled(true);
    AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    ui_.quit();
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_NONE);
    EXPECT_FALSE(eng::Settings::getInstance().isOpen());
    EXPECT_TRUE(director()->isEnding());
}

}  // namespace

namespace {

// The game files its report and turns to the start menu in one frame: the
// result box must come up on the new screen, not on the battle's.
TEST_F(EngineHostUiTest, TheBattleResultComesUpOnTheScreenAfterTheBattle) {
    BattleResult result;
    result.me = {"ann", 9, 12, true};
    result.opponent = {"bob", 7, 12, false};
    // Called while the battle's scene is still running. The first step below brings in the menu,
    // the second shows the box, which therefore belongs to the menu and does not vanish with the
    // old scene.
    ui_.showResult(result);
    eng::Scene* menu = eng::Scene::create();
    director()->replaceScene(menu);
    backend_->step();
    EXPECT_EQ(shownDialog(), nullptr) << "not before the frame after";
    backend_->step();
    ASSERT_EQ(director()->getRunningScene(), menu);
    HostDialog* box = shownDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->question(), "你赢了！\n你 9 : 7 bob\n剩余时间 00:12");
    // A box with a single button has an empty rectangle for No, so there is nothing there to hit.
    EXPECT_EQ(box->noRect().size.width, 0) << "one button";
    box->answer(true);
    backend_->step();
    EXPECT_EQ(shownDialog(), nullptr);
}

// The answer that loses nothing invites: the exit box's 继续, not 结束.
TEST_F(EngineHostUiTest, TheButtonThatLosesNothingIsTheInvitingOne) {
    ask();
    HostDialog* box = shownDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->noPicture(), HostDialog::INVITING_BUTTON);
    EXPECT_EQ(box->yesPicture(), HostDialog::PLAIN_BUTTON);
    // The first box has to be answered before the next question, or shownDialog() could still find
    // the old one.
    box->answer(false);
    // Here Yes is the harmless answer, so the two pictures change sides compared with the exit
    // box.
    ui_.confirm("跟电脑玩一场？", "好", "再等等", SafeAnswer::Yes, [](bool) {});
    box = shownDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->yesPicture(), HostDialog::INVITING_BUTTON);
    EXPECT_EQ(box->noPicture(), HostDialog::PLAIN_BUTTON);
    box->answer(false);
}

TEST_F(EngineHostUiTest, TheBattlesReportIsReadAndSaysWhoWonInThePlayersLanguage) {
    struct Case {
        const char* report;
        const char* text;  // nullptr: not a report
    };
    // The first entry is the player and the second the opponent; the player appears as 你 whatever
    // the name in the report. When neither has result true it is a draw, and 75 seconds are
    // written as 01:15.
    for (const Case& c : {
             Case{"{'data':[{'rk_uid':'player','find_num':4,'time':0,'result':false},"
                  "{'rk_uid':'practice-normal','find_num':9,'time':0,'result':true}]}",
                  "对手赢了\n你 4 : 9 practice-normal\n剩余时间 00:00"},
             Case{"{'data':[{'rk_uid':'a','find_num':3,'time':75,'result':false},"
                  "{'rk_uid':'it\\'s \\\\me','find_num':3,'time':75,'result':false}]}",
                  "平局\n你 3 : 3 it's \\me\n剩余时间 01:15"},
             Case{"{'data':[]}", nullptr},
             Case{"{'data':[{'rk_uid':'a','find_num':x,'time':0,'result':true},{}]}", nullptr},
             Case{"", nullptr},
         }) {
        SCOPED_TRACE(c.report);
        const std::optional<BattleResult> result = readBattleReport(c.report);
        // A report that cannot be read in full gives no result at all: an empty list, a find_num
        // that is not a number and an empty text are all turned away.
        ASSERT_EQ(result.has_value(), c.text != nullptr);
        if (result) {
            EXPECT_EQ(battleResultText(*result), c.text);
        }
    }
    // The wording follows the language at the time of the call, not the one in force when the
    // report was read. TearDown switches back to Chinese.
    ASSERT_TRUE(LangFactory::sharedLangFactory()->setLanguage(LangFactory::EN));
    const std::optional<BattleResult> won = readBattleReport(
        "{'data':[{'rk_uid':'ann','find_num':9,'time':12,'result':true},"
        "{'rk_uid':'bob','find_num':7,'time':12,'result':false}]}");
    ASSERT_TRUE(won.has_value());
    EXPECT_EQ(battleResultText(*won), "You won!\nYou 9 : 7 bob\nTime left 00:12");
}

}  // namespace
