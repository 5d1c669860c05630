#pragma once
// Small helpers shared by the engine tests.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace enginetest {

// A fresh folder under the system temp dir, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("sharpeyes-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace enginetest

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace enginetest {

// Runs the director without a backend: fixed 1/60 s frames, nothing drawn.
// Leaves the director clean for the next test.
class DirectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        director->setFrameSize(800, 480);
        scene = eng::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoop(1.0 / 60.0);
    }
    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;  // running
};

}  // namespace enginetest
