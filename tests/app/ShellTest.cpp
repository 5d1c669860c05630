/*
 * Drives the application object through launch, going to the background and coming back, all
 * inside the test process, and checks the state it leaves in the director, the audio helper and
 * the event dispatcher. These are shared by the whole process, so the fixture resets the director
 * before and after each test. SoundFixture supplies the list of sound requests that the tests
 * search. Coming back to the foreground must also raise the life-changed event, which a small
 * listener counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SoundFixture.h"
#include "app/AppDelegate.h"
#include "app/AudioHelper.h"
#include "View/Dialog/LogoDialog.h"
#include "app/HelloWorld.h"
#include "services/events/ComEventDispacher.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

// Counts EVENT_LIFE_CHANGED for as long as it lives. The dispatcher is given this object's
// address, so the destructor removes the same event and selector pair; as a local in a test it is
// gone before the fixture tears down.
class LifeListener : public eng::Ref {
public:
    LifeListener() {
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_LIFE_CHANGED,
                                                           callfunc_selector(LifeListener::changed));
    }
    ~LifeListener() override {
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_LIFE_CHANGED,
                                                              callfunc_selector(LifeListener::changed));
    }
    void changed() { ++calls; }
    int calls = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    bool requested(const std::string& word) const { return !sound_.requests(word).empty(); }

    // Members are built in this order and destroyed in reverse, so the sound fixture is in place
    // before the application object and outlasts it.
    SoundFixture sound_;
    AppDelegate app;
};

TEST_F(ShellTest, LaunchRunsItsSevenStepsInOrder) {
    eng::Director* director = eng::Director::getInstance();
    // These three settings differ on purpose from what launch must set: 1024x768 against 800x480,
    // 30 frames a second against 60, and statistics on against off. Without them, the checks below
    // could pass on values that were there already.
    director->setDesignResolutionSize(1024, 768);
    director->setAnimationInterval(1.0 / 30);
    director->setDisplayStats(true);
    LogCapture log;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    std::vector<std::string> steps;
    for (const std::string& line : log.lines()) {
        if (line.rfind("launch ", 0) == 0) steps.push_back(line.substr(0, 8));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"launch 1", "launch 2", "launch 3", "launch 4",
                                               "launch 5", "launch 6", "launch 7"}));

    EXPECT_EQ(director->getWinSize().width, 800);
    EXPECT_EQ(director->getWinSize().height, 480);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.7f);
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_MENU);
    EXPECT_TRUE(requested("start.mp3"));

    // The first scene becomes the running one at the end of the first frame.
    director->mainLoop(1.0 / 60);
    eng::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // dynamic_cast gives null for any other type, so the assertion checks the class of the scene's
    // child and also guards the uses of `root` below.
    auto* root = dynamic_cast<HelloWorld*>(scene->getChildren()[0]);
    ASSERT_NE(root, nullptr);
    // Its only child is the logo, placed by its lower-left corner at the origin.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    eng::Node* logo = root->getChildren()[0];
    EXPECT_NE(dynamic_cast<LogoDialog*>(logo), nullptr);
    EXPECT_EQ(logo->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(logo->getAnchorPoint(), eng::Vec2(0, 0));
}

TEST_F(ShellTest, BackgroundPausesPlayingMusicAndForegroundResumesIt) {
    LifeListener lives;
    AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    AudioHelper::playEffect(2, true);
    app.applicationDidEnterBackground();
    // Going away has to stop three things: the director's frames, the music and the effects.
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    EXPECT_TRUE(requested("pauseEffect"));

    app.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(AudioHelper::isPlayingBgMusic());
    // Effects stay paused until they are played again.
    EXPECT_FALSE(requested("resumeEffect"));
    // One return to the foreground raises the event once; going to the background must not raise
    // it.
    EXPECT_EQ(lives.calls, 1);
}

TEST_F(ShellTest, ForegroundWithMusicOffStaysSilentButRefreshesLives) {
    LifeListener lives;
    AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    // The music is already paused and switched off before the program goes away, so the return
    // must not start it. The life event does not depend on the music setting and still has to
    // arrive.
    AudioHelper::pauseBgMusic();
    AudioHelper::setPlayMusicEnabled(false);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    EXPECT_EQ(lives.calls, 1);
}

// Nothing has been played here, so going to the background must not send a pause request for music
// that is not running.
TEST_F(ShellTest, BackgroundLeavesStoppedMusicAlone) {
    app.applicationDidEnterBackground();
    EXPECT_FALSE(requested("pause"));
    app.applicationWillEnterForeground();
}

}  // namespace
