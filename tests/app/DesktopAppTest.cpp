// The desktop program's pieces together, in-process on the headless engine:
// launch, host calls from the game, answers from the frame loop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "desktop/DesktopApp.h"
#include "desktop/HostDialog.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/LabelTTF.h"

namespace {

// Counts the successful payment events that reach the game. The destructor unregisters with the
// same target, event and selector as the constructor registered, so the dispatcher does not go on
// calling an object that has left the test's stack.
class PayAnswers : public eng::Ref {
public:
    PayAnswers() {
        ComEventDispacher::getInstance()->addEventListener(this, EVENT_PAY_SUCCESS, callfunc_selector(PayAnswers::paid));
    }
    ~PayAnswers() override {
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_PAY_SUCCESS,
                                                              callfunc_selector(PayAnswers::paid));
    }
    void paid() { ++calls; }
    int calls = 0;
};

// Gives each test its own settings file and writable folder in a temporary directory, and a
// headless backend to step frames on. The engine's singletons live as long as the process, so
// whatever SetUp changes in them has to be undone in TearDown.
class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept because the content root is shared by the whole process; TearDown puts it back.
        previousRoot_ = eng::FileUtils::getInstance().getContentRoot();
        eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
        eng::FileUtils::getInstance().setWritablePath(data_.path());
        ASSERT_TRUE(eng::Settings::getInstance().open(data_.file("settings.sqlite")));
        backend_ = std::make_unique<eng::HeadlessBackend>();
        eng::Director::getInstance()->reset();
    }
    void TearDown() override {
        // Scenes go first, then the cached textures, and the backend last, so that the textures
        // are released while the backend still exists.
        eng::Director::getInstance()->reset();
        eng::LabelTTF::purgeCachedTextures();
        eng::TextureCache::getInstance().removeAllTextures();
        backend_.reset();
        eng::Settings::getInstance().close();
        eng::FileUtils::getInstance().setContentRoot(previousRoot_);
        // The launch took the language of this machine's locale: back to the Chinese
        // the other tests of this program read the host's words in.
        LangFactory::sharedLangFactory()->setSystemLanguage(LangFactory::ZH);
        LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
    }
    // Looks only at the direct children of the running scene and returns the first dialog, or
    // null. A scene must already be running, so call it after launch and a step.
    HostDialog* shownDialog() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        for (eng::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<HostDialog*>(child)) return dialog;
        }
        return nullptr;
    }

    TempDir data_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    std::string previousRoot_;
};

TEST_F(DesktopAppTest, PaymentIsAnsweredByTheFrameLoopAfterLaunch) {
    DesktopApp app(PayPolicy::Approve, true);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    backend_->step();
    PayAnswers answers;
    pay("1", "0", "6");
    // The request is only filed here. An answer from inside pay would reach the game before its
    // own call had returned.
    EXPECT_EQ(answers.calls, 0) << "answered inside pay";
    // Three frames are stepped although one answer is expected, so a payment answered again on a
    // later frame would be counted too.
    backend_->step(3);
    EXPECT_EQ(answers.calls, 1);
}

TEST_F(DesktopAppTest, ExitQuestionOnTheFirstSceneEndsTheRun) {
    DesktopApp app(PayPolicy::Never, true);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    backend_->step();
    sendBiData("do_play,");
    showExitDialog();
    backend_->step();
    HostDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // The point comes from the dialog's own rectangle, which keeps the test independent of where
    // the layout puts the button.
    backend_->tap(eng::Vec2(dialog->yesRect().getMidX(), dialog->yesRect().getMidY()));
    backend_->step();
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
    EXPECT_FALSE(eng::Settings::getInstance().isOpen());
    std::ifstream analytics(data_.file("analytics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(analytics, line));
    // This compares the raw line, not parsed JSON, so it also relies on there being no space after
    // the colon.
    EXPECT_NE(line.find("\"text\":\"do_play,\""), std::string::npos) << line;
}

// The record deleted while the game runs: the next write notices, and the
// player is told on the frame after, as for a folder that was read-only from
// the start.
TEST_F(DesktopAppTest, ProgressThatStopsBeingKeptMidRunIsToldToThePlayer) {
    DesktopApp app(PayPolicy::Never, true);
    app.setLanguage(LangFactory::ZH);  // whatever this machine's locale
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    backend_->step(2);
    // With a working store the launch shows no box, so the one found below can only come from the
    // failed write.
    ASSERT_EQ(shownDialog(), nullptr);
    std::filesystem::remove(data_.file("settings.sqlite"));
    eng::Settings::getInstance().setStringForKey("gold", "1");
    backend_->step(2);
    HostDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->question(), "本次游戏的进度不会被保留");
}

}  // namespace
