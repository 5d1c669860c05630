/*
 * Loads small scene files through SceneFileFactory and steps the director by hand to see when, and
 * whether, the end call-back reaches its owner. The fixture points the content root at the test
 * files, empties SceneFileTimes and puts an empty scene on stage. The death tests check that a
 * file or loader that cannot be used ends the process with code 1 and a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "app/texts/BaseSceneFileEffect.h"
#include "app/texts/SceneFileFactory.h"
#include "app/texts/SceneFileTimes.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Scene.h"

namespace {

// Counts end call-backs and remembers the frame of the first.
class EffectOwner : public eng::Node {
public:
    // The owner is autoreleased, so it lives on only while a parent or a retain() holds it.
    static EffectOwner* create() {
        auto* owner = new EffectOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    // Only the first call stores the frame, but every call is counted, so a repeated call-back is
    // noticed without spoiling the measured time.
    void effectEnded() {
        if (calls++ == 0) frame = eng::Director::getInstance()->getTotalFrames();
    }
    int calls = 0;
    std::uint64_t frame = 0;
};

class SceneFileFactoryTest : public ::testing::Test {
protected:
    // The director, the content root and SceneFileTimes are shared by the process, so they are set
    // up here and put back in TearDown. The frame of zero length lets the scene start without
    // moving time on.
    void SetUp() override {
        previousRoot_ = eng::FileUtils::getInstance().getContentRoot();
        eng::FileUtils::getInstance().setContentRoot(APP_FIXTURES_DIR);
        SceneFileTimes::clear();
        director()->reset();
        director()->runWithScene(eng::Scene::create());
        director()->mainLoop(0);
    }
    void TearDown() override {
        director()->reset();
        SceneFileTimes::clear();
        // The cache outlives the test otherwise; the backends empty it the same way.
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setContentRoot(previousRoot_);
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    // An owner on stage, so that its actions run.
    EffectOwner* stagedOwner() {
        EffectOwner* owner = EffectOwner::create();
        director()->getRunningScene()->addChild(owner);
        return owner;
    }
    // A fixed step makes frames and seconds interchangeable: 60 calls are one second of game time.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0 / 60);
    }

    std::string previousRoot_;
};

TEST_F(SceneFileFactoryTest, EffectRootBindsNothingAndIsNotAdded) {
    LogCapture log;
    eng::Node* effect = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/lianji.sbi");
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(dynamic_cast<BaseSceneFileEffect*>(effect), nullptr);
    // The factory leaves the effect without a parent, so the caller has to add it to the scene.
    EXPECT_EQ(effect->getParent(), nullptr);
    ASSERT_EQ(effect->getChildrenCount(), 1u);
    // The member the file hands over is refused, and the reader says so.
    bool refusedMember = false;
    for (const std::string& line : log.lines()) refusedMember |= line.find("sign") != std::string::npos;
    EXPECT_TRUE(refusedMember);
}

TEST_F(SceneFileFactoryTest, EndCallBackComesTheTableLengthLessATenthLater) {
    struct Case {
        const char* file;
        // The delay times 60: 1.4 s gives 84 frames and 4.9 s gives 294.
        std::uint64_t expectedFrames;  // at 60 frames per second
    };
    // 45 frames at 30 per second: 1.5 s, call-back at 1.4 s. No row: 5 s, call-back at 4.9 s.
    for (const Case& c : {Case{"Scenebook/lianji.sbi", 84}, Case{"Scenebook/norow.sbi", 294}}) {
        EffectOwner* owner = stagedOwner();
        // Taken just before createEffect, because the delay is counted from there.
        const std::uint64_t start = director()->getTotalFrames();
        eng::Node* effect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
            c.file, owner, callfunc_selector(EffectOwner::effectEnded));
        owner->addChild(effect);
        // Thirty frames more than needed, so that a second call-back would still be counted.
        runFrames(static_cast<int>(c.expectedFrames) + 30);
        EXPECT_EQ(owner->calls, 1) << c.file << " at " << (owner->frame - start);
        // One frame of slack either way for the float sum of the steps.
        EXPECT_NEAR(static_cast<double>(owner->frame - start), static_cast<double>(c.expectedFrames), 1.0)
            << c.file;
    }
}

TEST_F(SceneFileFactoryTest, NoCallBackWhenTheOwnerLeavesFirst) {
    EffectOwner* owner = stagedOwner();
    // Keeps the owner alive after it leaves the scene, so that its counter can still be read; the
    // release at the end balances it.
    owner->retain();
    SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/lianji.sbi", owner, callfunc_selector(EffectOwner::effectEnded));
    // Half a second, well before the call-back is due at 1.4 s. The 120 frames after the removal
    // reach 2.5 s, so one that had survived would have fired.
    runFrames(30);
    owner->removeFromParentAndCleanup(true);
    runFrames(120);
    EXPECT_EQ(owner->calls, 0);
    owner->release();
}

TEST_F(SceneFileFactoryTest, DialogWithoutCallBackRunsNothingOnItsOwn) {
    EffectOwner* owner = stagedOwner();
    eng::Node* dialog = SceneFileFactory::sharedSceneFileFactory()->createDialog(
        "ReceiveRewards", BaseSceneFileEffectLoader::loader(), "Scenebook/lianji.sbi");
    ASSERT_NE(dialog, nullptr);
    owner->addChild(dialog);
    // Two seconds, past the 1.4 s at which this file's call-back would come if one had been asked
    // for.
    runFrames(120);
    EXPECT_EQ(owner->calls, 0);
    EXPECT_EQ(owner->numberOfRunningActions(), 0u);
}

using SceneFileFactoryDeathTest = SceneFileFactoryTest;

// The DeathTest ending of the suite name makes googletest run these before the other suites.
TEST_F(SceneFileFactoryDeathTest, UnreadableFileEndsTheGameWithAFailure) {
    // The threadsafe style starts the test program again for each death check instead of only
    // forking, so SetUp runs in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/missing.sbi"),
                ::testing::ExitedWithCode(1), "Scenebook/missing.sbi");
    // The pattern is a regular expression searched in the child's error output: the file name must
    // come first and the offending word after it.
    EXPECT_EXIT(SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/broken.sbi"),
                ::testing::ExitedWithCode(1), "Scenebook/broken.sbi.*positon");
    // The file itself is readable here, so the failure can only come from the null loader.
    EXPECT_EXIT(SceneFileFactory::sharedSceneFileFactory()->createNode("X", nullptr, "Scenebook/lianji.sbi",
                                                                       nullptr, nullptr),
                ::testing::ExitedWithCode(1), "no node loader");
}

}  // namespace
