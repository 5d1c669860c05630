/*
 * Plays music and effects through SDL_mixer. Files are loaded on first use and kept by path, so
 * playing one also loads it if needed. Music has a single stream, while effects run on numbered
 * channels whose number is the handle for stopping, pausing and resuming. The mixer is opened
 * before an object exists and closed in its destructor.
 */
#include "engine/backend/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

// Each failure undoes what was started before it, so a null result leaves the audio subsystem
// released. The constructor is private, which is why make_unique cannot be used here.
std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlAudioEngine>(new SdlAudioEngine());
}

// Playback stops before the sounds are freed, and they are freed while the mixer is still open.
SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is not remembered, so the next request tries the file again.
bool SdlAudioEngine::deviceLoadMusic(const std::string& path) {
    if (music_.count(path)) return true;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    music_[path] = m;
    return true;
}

bool SdlAudioEngine::devicePlayMusic(const std::string& path, bool loop) {
    if (!deviceLoadMusic(path)) return false;
    // For music a count of 1 plays once; for effects below, 0 does, because there the number
    // counts repeats.
    if (Mix_PlayMusic(music_[path], loop ? -1 : 1) != 0) {
        log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioEngine::deviceStopMusic(bool release) {
    Mix_HaltMusic();
    if (release) {
        for (auto& [path, m] : music_) Mix_FreeMusic(m);
        music_.clear();
    }
}

void SdlAudioEngine::devicePauseMusic() { Mix_PauseMusic(); }
void SdlAudioEngine::deviceResumeMusic() { Mix_ResumeMusic(); }
void SdlAudioEngine::deviceRewindMusic() { Mix_RewindMusic(); }
// SDL_mixer still reports paused music as playing, hence the second test.
bool SdlAudioEngine::deviceMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlAudioEngine::deviceMusicVolume(float v) { Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME))); }

bool SdlAudioEngine::deviceLoadEffect(const std::string& path) {
    if (chunks_.count(path)) return true;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    chunks_[path] = c;
    return true;
}

void SdlAudioEngine::deviceUnloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // Never free a chunk a channel still plays.
    int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        // A channel keeps reporting its last chunk after it has ended, so the pointer counts only
        // while the channel plays.
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

// Returns the channel, or -1 when loading fails or all 32 channels are busy.
int SdlAudioEngine::devicePlayEffect(const std::string& path, bool loop) {
    if (!deviceLoadEffect(path)) return -1;
    int ch = Mix_PlayChannel(-1, chunks_[path], loop ? -1 : 0);
    if (ch >= 0) Mix_Volume(ch, effectsVolume_);
    return ch;
}

void SdlAudioEngine::deviceStopEffect(int ch) { Mix_HaltChannel(ch); }
void SdlAudioEngine::devicePauseEffect(int ch) { Mix_Pause(ch); }
void SdlAudioEngine::deviceResumeEffect(int ch) { Mix_Resume(ch); }
bool SdlAudioEngine::deviceEffectPlaying(int ch) const { return Mix_Playing(ch) != 0; }

void SdlAudioEngine::deviceEffectsVolume(float v) {
    // Kept for effects started later; 0.5 becomes 64 of 128.
    effectsVolume_ = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    Mix_Volume(-1, effectsVolume_);
}

}  // namespace eng
