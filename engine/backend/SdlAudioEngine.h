/*
 * Declares the SDL_mixer form of the audio engine: the base class's device hooks are overridden
 * here, and instances come only from open(), which returns null on failure.
 */
#pragma once
// The audio device on SDL_mixer (window runs). Backend-only header.

#include <map>
#include <string>

#include "engine/core/AudioEngine.h"

// Forward declarations keep SDL_mixer.h out of this header. Mix_Music is a typedef of the struct
// _Mix_Music, so the tag has to be spelled this way.
struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudioEngine : public AudioEngine {
public:
    // Opens the mixer; null (with `error`) when there is no sound device.
    static std::unique_ptr<SdlAudioEngine> open(std::string& error);
    ~SdlAudioEngine() override;

protected:
    bool deviceLoadMusic(const std::string& fullPath) override;
    bool devicePlayMusic(const std::string& fullPath, bool loop) override;
    void deviceStopMusic(bool release) override;
    void devicePauseMusic() override;
    void deviceResumeMusic() override;
    void deviceRewindMusic() override;
    bool deviceMusicPlaying() const override;
    void deviceMusicVolume(float volume) override;
    bool deviceLoadEffect(const std::string& fullPath) override;
    void deviceUnloadEffect(const std::string& fullPath) override;
    int devicePlayEffect(const std::string& fullPath, bool loop) override;
    void deviceStopEffect(int channel) override;
    void devicePauseEffect(int channel) override;
    void deviceResumeEffect(int channel) override;
    bool deviceEffectPlaying(int channel) const override;
    void deviceEffectsVolume(float volume) override;

private:
    SdlAudioEngine() = default;
    // Both maps are keyed by full path and own their pointers, which must be released through
    // SDL_mixer.
    std::map<std::string, _Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Starts at the mixer's full volume.
    int effectsVolume_ = 128;
};

}  // namespace eng
