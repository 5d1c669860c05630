#pragma once
// Shared set-up of the dialog tests: the shipped content (fonts, tables,
// texts) plus a temp folder searched first, where each test writes the few
// plain pictures and empty scene files it needs; a player record of its own;
// a headless engine with one running scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/events/ComEventDispacher.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "player/UserData.h"

namespace dialogtest {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sharpeyes-dialog-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// Records the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink([](const std::string&) {}); }
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// Counts one event of the dispatcher while it lives.
class EventCounter : public eng::Ref {
public:
    explicit EventCounter(EDataSaveType type) : type_(type) {
        ComEventDispacher::getInstance()->addEventListener(this, type_, static_cast<eng::SEL_CallFunc>(&EventCounter::heard));
    }
    ~EventCounter() override {
        ComEventDispacher::getInstance()->removeEventListener(this, type_,
                                                              static_cast<eng::SEL_CallFunc>(&EventCounter::heard));
    }
    void heard() { ++count; }
    int count = 0;

private:
    EDataSaveType type_;
};

// The screen under the dialogs: a layer at priority 0 that takes every touch.
class Underneath : public eng::Layer {
public:
    static Underneath* create() {
        auto* l = new Underneath();
        l->init();
        l->autorelease();
        l->setTouchEnabled(true);
        return l;
    }
    bool touchBegan(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        eng::setLogSink([](const std::string&) {});
        auto& files = eng::FileUtils::getInstance();
        files.setContentRoot(SHARPEYES_CONTENT_DIR);
        files.setSearchPaths({dir + "/pictures"});
        files.setWritablePath(dir + "/");
        ASSERT_TRUE(eng::Settings::getInstance().open(dir + "/settings.sqlite"));
        UserData::reload();
        backend = std::make_unique<eng::HeadlessBackend>();
        ASSERT_TRUE(backend->ok());
        scene = eng::Scene::create();
        heldScene.reset(scene);
        eng::Director::getInstance()->runWithScene(scene);
        backend->step(1);
    }

    void TearDown() override {
        heldScene.reset();  // while the engine is there to take a scene down
        backend.reset();
        eng::Settings::getInstance().close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A plain picture of one colour under the test's picture folder.
    void picture(const std::string& name, int w, int h, eng::Image::Pixel colour = {200, 120, 40, 255}) {
        const std::filesystem::path path = std::filesystem::path(dir) / "pictures" / name;
        std::filesystem::create_directories(path.parent_path());
        eng::Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) image.setPixel(x, y, colour);
        }
        ASSERT_TRUE(image.savePNG(path.string())) << name;
    }

    // A scene file that shows nothing; its length comes from the "sbi" table.
    void emptySceneFile(const std::string& name) {
        const std::filesystem::path path = std::filesystem::path(dir) / "pictures" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << R"({"version": 1, "root": {"type": "layer"}})";
    }

    void seconds(double s) { backend->runFor(s); }

    std::string dir;
    std::unique_ptr<eng::HeadlessBackend> backend;
    eng::Scene* scene = nullptr;
    // Held for the whole test, so that a test may compare the running scene
    // with it after the director has let it go: a freed address can come
    // back as the next scene.
    eng::RefPtr<eng::Scene> heldScene;
};

}  // namespace dialogtest
