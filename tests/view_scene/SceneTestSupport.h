/*
 * Gives every front-end test a game of its own in a temporary folder: a settings database, a
 * player record, a headless backend and a recording host. SetUp opens the store before it loads
 * the record and content, then builds the backend and fills the host table. Tests advance the game
 * by stepping the backend, and read back what the log sink and host methods have put into the
 * fixture's lists. Sink and host methods point at the fixture, so TearDown has to take them out
 * before it goes. Tests may swap the backend after resetting the director, which plays a restart
 * with the same record and lists.
 */
#pragma once
// Shared set-up of the front-end tests: the shipped content, a player record
// of its own per test, the headless engine, and a host that records what the
// game tells it (analytics, videos asked for, exit questions) and clears the
// player's data when asked, as the desktop host does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioHelper.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "player/UserData.h"

namespace scenetest {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sharpeyes-scene-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    // When it fails the result is empty, which SetUp turns into a failed test.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        auto& files = eng::FileUtils::getInstance();
        files.setContentRoot(SHARPEYES_CONTENT_DIR);
        files.setSearchPaths({});
        files.setWritablePath(dir + "/");
        // Opened before the record is reloaded, so that the player comes from this test's empty
        // database and not from the test before.
        ASSERT_TRUE(eng::Settings::getInstance().open(dir + "/settings.sqlite"));
        UserData::reload();
        GuanKa::init_from_db();
        Item::init_items__();
        // Static values such as the chosen level and the two sound switches outlive a test, so
        // each is put to a known start here.
        Config::selectedGuankaId = "101";
        AudioHelper::setPlayMusicEnabled(true);
        AudioHelper::setPlayEffectEnabled(true);
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>();
        ASSERT_TRUE(backend->ok());
        installHost();
    }

    // Goes from the users down to what they use: scenes before the backend, the database closed
    // before its folder is deleted.
    void TearDown() override {
        eng::Director::getInstance()->reset();
        backend.reset();
        HostMethodTable::getInstance().clear();
        // The old sink captured this fixture; a later log line would write into a destroyed list.
        eng::setLogSink([](const std::string&) {});
        eng::Settings::getInstance().close();
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Events and scene names go into the same list, so sent() finds both "do_play," and
    // "startScene". A method is registered by class, name and signature together.
    void installHost() {
        HostMethodTable& table = HostMethodTable::getInstance();
        const char* host = "com/tavor/org/KIVU";
        table.registerMethod(host, "sendBiData", "(Ljava/lang/String;)V",
                             [this](const std::vector<std::string>& a) { analytics.push_back(a.at(0)); });
        table.registerMethod(host, "setSomeSceneStartTimeAndSceneName", "(Ljava/lang/String;)V",
                             [this](const std::vector<std::string>& a) { analytics.push_back(a.at(0)); });
        table.registerMethod(host, "playGuideVideo", "(Ljava/lang/String;)V",
                             [this](const std::vector<std::string>& a) { videos.push_back(a.at(0)); });
        table.registerMethod(host, "showExitDialog", "()V", [this](const std::vector<std::string>&) { ++exitQuestions; });
        table.registerMethod(host, "cleanApplicationData", "()V",
                             [](const std::vector<std::string>&) { eng::Settings::getInstance().clear(); });
    }

    // For a director without a running scene; a test that changes scenes later uses replaceScene.
    // The one frame lets the scene start.
    void runScene(eng::Scene* scene) {
        eng::Director::getInstance()->runWithScene(scene);
        backend->step(1);
    }
    eng::Scene* running() const { return eng::Director::getInstance()->getRunningScene(); }
    void seconds(double s) { backend->runFor(s); }

    // Compares the whole text, so the comma at the end of an event belongs to it: "do_play" would
    // not count "do_play,".
    int sent(const std::string& text) const {
        return static_cast<int>(std::count(analytics.begin(), analytics.end(), text));
    }
    // Matches a part of a line, unlike sent(), and counts a line once however often the text
    // stands in it.
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Null when the current engine is not the recording one; audioRequests then answers 0.
    eng::RecordingAudioEngine* audio() const {
        return dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    }
    int audioRequests(const std::string& text) const {
        int n = 0;
        if (auto* a = audio())
            for (const auto& r : a->requests()) n += r.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::string dir;
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::vector<std::string> logLines;
    std::vector<std::string> analytics;
    std::vector<std::string> videos;
    int exitQuestions = 0;
};

}  // namespace scenetest
