// Scene changes happen at the end of the frame, in a fixed order; the fade
// transition; stopping and restarting the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Transition.h"

using namespace eng;

namespace {

// Scenes log through a global because their hooks and destructor have no way to reach the fixture.
// It is valid only between SetUp and TearDown.
std::vector<std::string>* gLog = nullptr;

class LoggedScene : public Scene {
public:
    // The returned scene is autoreleased, so something such as the director must retain it before
    // the pool drains. The caller owns nothing.
    static LoggedScene* create(const std::string& name) {
        auto* s = new LoggedScene();
        s->init();
        s->name_ = name;
        s->autorelease();
        gLog->push_back(name + " built");
        return s;
    }
    ~LoggedScene() override {
        // A scene may be destroyed after TearDown has cleared the log pointer, so the destructor
        // tests it. The other hooks rely on a test being in progress.
        if (gLog) gLog->push_back(name_ + " released");
    }
    void onEnter() override {
        // The base class runs first here and in the hooks below, so a line in the log means that
        // the engine's own part of that step is done.
        Scene::onEnter();
        gLog->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        gLog->push_back(name_ + " entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        gLog->push_back(name_ + " leaving");
    }
    void onExit() override {
        Scene::onExit();
        gLog->push_back(name_ + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        gLog->push_back(name_ + " cleanup");
    }

private:
    std::string name_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        d = Director::getInstance();
        d->reset();
    }
    void TearDown() override {
        // The reset comes before the pointer is cleared, so scenes let go by it can still write to
        // the log.
        d->reset();
        gLog = nullptr;
    }
    void frames(int n) {
        // A fixed step turns frame counts into time: 30 frames are 0.5 s.
        for (int i = 0; i < n; ++i) d->mainLoop(1.0 / 60);
    }
    std::vector<std::string> log;
    Director* d = nullptr;
};

TEST_F(DirectorTest, ReplaceSceneWaitsForTheEndOfTheFrame) {
    d->runWithScene(LoggedScene::create("old"));
    frames(1);
    log.clear();
    // Asked from inside the frame (an action call-back).
    Node* n = Node::create();
    d->getRunningScene()->addChild(n);
    n->runAction(CallFunc::create([&] {
        d->replaceScene(LoggedScene::create("new"));
        log.push_back("asked");
        // The old scene is still running at this point: its one child is n, while the new scene
        // has none.
        EXPECT_EQ(d->getRunningScene()->getChildrenCount(), 1u);
    }));
    frames(1);
    // The old scene is retired completely, down to its release, before the new one enters. "new
    // built" precedes "asked" because create() runs before the push_back in the call-back.
    const std::vector<std::string> expected = {"new built", "asked",       "old leaving", "old exit",
                                               "old cleanup", "old released", "new enter",  "new entered"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(d->getNextScene(), nullptr);
}

TEST_F(DirectorTest, TwoReplacementsInOneFrameKeepTheLast) {
    d->runWithScene(LoggedScene::create("a"));
    frames(1);
    d->replaceScene(LoggedScene::create("b"));
    d->replaceScene(LoggedScene::create("c"));
    // Cleared after both requests, so a "b released" found below must come from the frame itself
    // and not from the second replaceScene call.
    log.clear();
    frames(1);
    // b was never shown: released with the pool, never entered.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b enter"), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "c entered"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b released"), log.end());
}

TEST_F(DirectorTest, FadeThroughWhiteShowsOldThenNewAndEntersOnce) {
    d->runWithScene(LoggedScene::create("logo"));
    frames(1);
    LoggedScene* menu = LoggedScene::create("menu");
    d->replaceScene(TransitionFade::create(0.5f, menu, Color3B::WHITE));
    log.clear();
    frames(1);  // the transition takes over; both scenes are on stage
    // The halves of each hand-over are split: "logo exit" and "menu entered" have to wait until
    // the fade ends.
    EXPECT_EQ(log, (std::vector<std::string>{"logo leaving", "menu enter"}));
    EXPECT_FALSE(menu->isVisible());
    // 16 frames are about 0.267 s, just past the 0.25 s middle of the 0.5 s fade.
    frames(16);  // past half way: the colour is full and the new scene shows
    EXPECT_TRUE(menu->isVisible());
    log.clear();
    // Together with the 16 before, 36 frames make 0.6 s, enough to finish the fade and let the
    // director swap the transition for the menu.
    frames(20);
    EXPECT_EQ(d->getRunningScene(), menu);
    const std::vector<std::string> expected = {"logo exit", "menu entered", "logo cleanup", "logo released"};
    EXPECT_EQ(log, expected);
    frames(5);
    // The log was last cleared before the fade ended, so this covers the swap too: the menu
    // entered under the transition and must not enter again when it becomes the running scene.
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu enter"), 0);
}

TEST_F(DirectorTest, StartAnimationResetsTheNextDelta) {
    d->runWithScene(Scene::create());
    frames(3);
    EXPECT_DOUBLE_EQ(d->getDeltaTime(), 1.0 / 60);
    d->stopAnimation();
    EXPECT_FALSE(d->isAnimating());
    d->startAnimation();
    // Restarting makes the next delta zero whatever value is passed in. Only that one frame is
    // affected; the following one reports 1/60 again.
    d->mainLoop(12.5);  // the time spent in the background does not count
    EXPECT_EQ(d->getDeltaTime(), 0);
    frames(1);
    EXPECT_DOUBLE_EQ(d->getDeltaTime(), 1.0 / 60);
    d->end();
    EXPECT_TRUE(d->isEnding());
}

TEST_F(DirectorTest, ReplacingDuringAFadeEntersTheNewSceneAndRetiresBoth) {
    d->runWithScene(LoggedScene::create("logo"));
    frames(1);
    LoggedScene* menu = LoggedScene::create("menu");
    d->replaceScene(TransitionFade::create(0.5f, menu));
    // Five frames are about 0.083 s of 0.5 s, so the logo has not exited and the menu has entered
    // without finishing.
    frames(5);  // half way through the fade
    LoggedScene* round = LoggedScene::create("round");
    d->replaceScene(round);
    log.clear();
    frames(1);
    EXPECT_EQ(d->getRunningScene(), round);
    // Only presence is checked here, not order. The streamed line names the entry that is missing.
    for (const char* line : {"logo exit", "logo cleanup", "menu exit", "menu cleanup", "menu released",
                             "round enter", "round entered"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu entered"), 0);  // it never took over
    EXPECT_TRUE(round->isRunning());
    // Touches must be delivered again even though the fade never reached its normal end.
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    // 40 frames are about 0.667 s, longer than the whole fade, so a leftover end call-back would
    // have fired by now and put the menu on stage.
    frames(40);  // the fade's own end call-back never comes back
    EXPECT_EQ(d->getRunningScene(), round);
    EXPECT_EQ(std::count(log.begin(), log.end(), "round enter"), 1);
}

}  // namespace
