#pragma once
// For tests that play sounds: the content root at the app fixtures, a fresh
// recording sound device and both sound switches on, all undone at the end.

#include <memory>
#include <string>
#include <vector>

#include "app/AudioHelper.h"
#include "engine/base/FileUtils.h"
#include "engine/core/AudioEngine.h"

class SoundFixture {
public:
    SoundFixture() : previousRoot_(eng::FileUtils::getInstance().getContentRoot()) {
        eng::FileUtils::getInstance().setContentRoot(APP_FIXTURES_DIR);
        auto device = std::make_unique<eng::RecordingAudioEngine>();
        device_ = device.get();
        eng::AudioEngine::install(std::move(device));
        AudioHelper::setPlayMusicEnabled(true);
        AudioHelper::setPlayEffectEnabled(true);
        AudioHelper::currentBgMusicType = BG_MUSIC_NONE;
    }
    ~SoundFixture() {
        AudioHelper::setPlayMusicEnabled(true);
        AudioHelper::setPlayEffectEnabled(true);
        eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
        eng::FileUtils::getInstance().setContentRoot(previousRoot_);
    }
    SoundFixture(const SoundFixture&) = delete;
    SoundFixture& operator=(const SoundFixture&) = delete;

    eng::RecordingAudioEngine& device() { return *device_; }
    // The device requests that mention `word` ("playMusic", "find.mp3").
    std::vector<std::string> requests(const std::string& word) const {
        std::vector<std::string> found;
        for (const std::string& r : device_->requests()) {
            if (r.find(word) != std::string::npos) found.push_back(r);
        }
        return found;
    }

private:
    std::string previousRoot_;
    eng::RecordingAudioEngine* device_ = nullptr;
};
