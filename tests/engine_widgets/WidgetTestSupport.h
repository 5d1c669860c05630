/*
 * Runs each test inside a real engine that draws offscreen: set-up makes a private temp folder,
 * points the file lookup at it, captures the log and starts an empty scene; tear-down undoes this
 * in an order that matters. Tests write their pictures and texts into the folder, add nodes to the
 * scene, advance time with frames() and then look at pixels or logged lines. The file lookup, font
 * cache, log sink and director are shared by the whole process, so one fixture at a time can be in
 * use.
 */
#pragma once
// A headless engine for widget tests: offscreen software drawing, fixed
// 1/60 s frames, the shipped content as the content root plus a temp folder
// of pictures made by the test, and the log captured.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Scene.h"
#include "engine/widgets/FontCache.h"

namespace widgettest {

// Derived tests reach the director, the scene and the captured lines directly; the folder, the
// backend and the earlier sink stay private because SetUp and TearDown own their lifetimes.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart and the counter keeps the tests of one run
        // apart, so no test finds another's pictures.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("sharpeyes-widgets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setContentRoot(SHARPEYES_CONTENT_DIR);
        files.setSearchPaths({dir_.string()});
        eng::FontCache::getInstance().clear();  // font-name fallbacks are logged once per run otherwise
        // The sink holds a pointer to this fixture, so TearDown has to put the earlier one back
        // before the fixture is gone.
        previousSink_ = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        backend_ = std::make_unique<eng::HeadlessBackend>(800, 480);
        // A fatal failure here makes the framework skip the test body, which would otherwise use
        // null director and scene pointers. TearDown still runs.
        ASSERT_TRUE(backend_->ok());
        director = eng::Director::getInstance();
        scene = eng::Scene::create();
        director->runWithScene(scene);
        // One frame passes before the test body begins, so the test does not start on a scene that
        // has just been handed over.
        backend_->step(1);
    }
    void TearDown() override {
        // The engine goes first, while the sink and the search path are still in place, so what it
        // logs on the way out still lands in logLines.
        backend_.reset();
        eng::setLogSink(previousSink_);
        eng::FileUtils::getInstance().setSearchPaths({});
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void frames(int n) { backend_->step(n); }
    eng::HeadlessBackend& backend() { return *backend_; }

    // Writes a picture of w × h filled by `pixel(x, y)` (top-left origin) and
    // returns its file name for FileUtils.
    template <typename F>
    std::string writePicture(const std::string& name, int w, int h, F pixel) {
        eng::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, pixel(x, y));
        // The name may hold a subfolder, such as "ui/a.png", which has to exist before the picture
        // is saved.
        std::filesystem::create_directories((dir_ / name).parent_path());
        EXPECT_TRUE(image.savePNG((dir_ / name).string()));
        return name;
    }
    std::string writeSolid(const std::string& name, int w, int h, eng::Image::Pixel p) {
        return writePicture(name, w, h, [p](int, int) { return p; });
    }
    void writeText(const std::string& name, const std::string& text);
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Matches any part of a line, over all lines since SetUp, including those from starting the
    // engine.
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The screen pixel at a design point (origin lower-left).
    eng::Image::Pixel screenAt(const eng::Image& shot, int x, int y) const { return shot.pixelAt(x, 479 - y); }

    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<std::string> logLines;

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    eng::LogSink previousSink_;
};

// Defined outside the class in a header, so it needs inline to be included by several test
// sources.
inline void HeadlessFixture::writeText(const std::string& name, const std::string& text) {
    std::filesystem::path p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.string().c_str(), "wb");
    // A fatal assertion returns from the function without a value, which works here because
    // writeText returns void.
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Colour channels within a tolerance.
inline ::testing::AssertionResult near(eng::Image::Pixel got, eng::Image::Pixel want, int tolerance = 2) {
    // The channels are widened to int before subtracting, so a difference below zero does not
    // wrap. With the default tolerance 100 against 102 passes and 100 against 103 does not.
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace widgettest
