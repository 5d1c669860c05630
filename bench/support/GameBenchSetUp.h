#pragma once
// What every benchmark of a game screen sets up once before its first run:
// a silent log, a fresh scratch folder for the settings store, the shipped
// content and an audio engine that only records. SHARPEYES_CONTENT_DIR comes
// from the benchmark's own target.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"

namespace benchsupport {

// True the first time only, so the caller can add its own set-up after it.
inline bool setUpGameOnce(const char* scratchName) {
    static bool done = false;
    if (done) return false;
    done = true;
    eng::setLogSink([](const std::string&) {});
    std::string dir = (std::filesystem::temp_directory_path() / scratchName).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir + "/");
    eng::Settings::getInstance().open(dir + "/settings.sqlite");
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
    return true;
}

}  // namespace benchsupport
