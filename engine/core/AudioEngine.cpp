/*
 * Turns play, pause and volume requests into calls on a device, and keeps the state that the
 * requests share: whether music was started or paused, and which effect id sits on which channel.
 * The public methods do the checks and the bookkeeping, while a subclass supplies the device
 * operations they call. Paths go through resolve first, and an empty result ends the request
 * before the device hears of it. The recording subclass at the end writes requests down instead of
 * making sound.
 */
#include "engine/core/AudioEngine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
// Holds the one installed engine for getInstance and install. Being a local static, it is built on
// first use, so it is ready even for calls made during static initialisation.
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    // Also covers install with a null pointer: the next call here falls back to a new recording
    // engine.
    if (!slot()) slot() = std::make_unique<RecordingAudioEngine>();
    return *slot();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // The old engine is ended while it is still whole, because end() reaches the device through
    // virtual calls that the base destructor could no longer forward. References from an earlier
    // getInstance dangle after the next line, and effect ids and volumes are not carried over.
    if (slot()) slot()->end();
    slot() = std::move(engine);
}

std::string AudioEngine::resolve(const std::string& path) const {
    if (path.empty()) return std::string();
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    std::error_code ec;
    // Folders are sorted out before the file check so that they stay silent, while a missing file
    // is logged. The error_code overloads report a failed lookup as false instead of throwing.
    if (std::filesystem::is_directory(full, ec)) return std::string();
    if (!std::filesystem::is_regular_file(full, ec)) {
        log("audio: no sound file %s", path.c_str());
        return std::string();
    }
    return full;
}

// ---- music ------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::string full = resolve(path);
    if (!full.empty()) deviceLoadMusic(full);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolve(path);
    if (full.empty()) return;
    // State changes only once the device accepts the piece. If it refuses, the flags still
    // describe whatever was started before.
    if (devicePlayMusic(full, loop)) {
        musicPath_ = full;
        musicStarted_ = true;
        musicPaused_ = false;
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    deviceStopMusic(releaseData);
    musicStarted_ = false;
    musicPaused_ = false;
    if (releaseData) musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    // A second pause, or a pause with nothing started, never reaches the device.
    if (!musicStarted_ || musicPaused_) return;
    devicePauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!musicStarted_ || !musicPaused_) return;
    deviceResumeMusic();
    musicPaused_ = false;
}

void AudioEngine::rewindBackgroundMusic() {
    // The pause flag is left alone, so paused music still counts as paused after a rewind. A piece
    // that ran out can be rewound too, since musicStarted_ stays true until a stop.
    if (!musicStarted_) return;
    deviceRewindMusic();
}

// The device has the last word because musicStarted_ does not change when a piece ends by itself.
bool AudioEngine::isBackgroundMusicPlaying() const { return musicStarted_ && !musicPaused_ && deviceMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what gets stored and sent: 1.5 becomes 1 and -0.2 becomes 0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    deviceMusicVolume(musicVolume_);
}

// ---- effects ----------------------------------------------------------------

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    std::string full = resolve(path);
    if (full.empty()) return 0;
    // Forget effects that have ended; their channels get reused.
    for (auto it = effectChannels_.begin(); it != effectChannels_.end();) {
        it = deviceEffectPlaying(it->second) ? std::next(it) : effectChannels_.erase(it);
    }
    int channel = devicePlayEffect(full, loop);
    if (channel < 0) return 0;
    // The device may hand out a channel that an older id still maps to. If id 3 held channel 2 and
    // the new sound gets channel 2 as well, id 3 is dropped here, so a late stopEffect(3) cannot
    // cut off the new sound.
    for (auto it = effectChannels_.begin(); it != effectChannels_.end();) {
        it = it->second == channel ? effectChannels_.erase(it) : std::next(it);
    }
    unsigned id = nextEffectId_++;
    // Id 0 means that nothing plays, so the counter skips it when it wraps round.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    effectChannels_[id] = channel;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effectChannels_.find(id);
    // Ids that are 0, already stopped or forgotten are ignored, so callers may keep stale ones.
    if (it == effectChannels_.end()) return;
    deviceStopEffect(it->second);
    effectChannels_.erase(it);
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = effectChannels_.find(id);
    if (it != effectChannels_.end()) devicePauseEffect(it->second);
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = effectChannels_.find(id);
    if (it != effectChannels_.end()) deviceResumeEffect(it->second);
}

void AudioEngine::pauseAllEffects() {
    for (auto& [id, channel] : effectChannels_) devicePauseEffect(channel);
}

void AudioEngine::resumeAllEffects() {
    for (auto& [id, channel] : effectChannels_) deviceResumeEffect(channel);
}

void AudioEngine::stopAllEffects() {
    for (auto& [id, channel] : effectChannels_) deviceStopEffect(channel);
    // Cleared after the loop, as erasing entries inside it would invalidate the iteration.
    effectChannels_.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    std::string full = resolve(path);
    if (!full.empty()) deviceLoadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::string full = resolve(path);
    if (!full.empty()) deviceUnloadEffect(full);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    deviceEffectsVolume(effectsVolume_);
}

// The engine can still be used afterwards: nothing here marks it as closed, and the volumes keep
// their values.
void AudioEngine::end() {
    stopAllEffects();
    stopBackgroundMusic(true);
}

// ---- recording device -------------------------------------------------------

namespace {
// Always two decimals, so 0.5 is recorded as "0.50" and lines compare as plain text.
std::string volumeText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}
}  // namespace

bool RecordingAudioEngine::deviceLoadMusic(const std::string& p) {
    record("loadMusic " + p);
    return true;
}
bool RecordingAudioEngine::devicePlayMusic(const std::string& p, bool loop) {
    // The line holds the resolved path, not the name the caller passed in.
    record("playMusic " + p + (loop ? " loop" : " once"));
    devicePlaying_ = true;
    return true;
}
void RecordingAudioEngine::deviceStopMusic(bool release) {
    record(release ? "stopMusic release" : "stopMusic");
    devicePlaying_ = false;
}
// devicePlaying_ stays true here, since the base class tracks the pause itself.
void RecordingAudioEngine::devicePauseMusic() { record("pauseMusic"); }
void RecordingAudioEngine::deviceResumeMusic() { record("resumeMusic"); }
void RecordingAudioEngine::deviceRewindMusic() {
    record("rewindMusic");
    // Lets a piece ended by finishMusic play again.
    devicePlaying_ = true;
}
void RecordingAudioEngine::deviceMusicVolume(float v) { record("musicVolume " + volumeText(v)); }
bool RecordingAudioEngine::deviceLoadEffect(const std::string& p) {
    record("loadEffect " + p);
    return true;
}
void RecordingAudioEngine::deviceUnloadEffect(const std::string& p) { record("unloadEffect " + p); }
int RecordingAudioEngine::devicePlayEffect(const std::string& p, bool loop) {
    record("playEffect " + p + (loop ? " loop" : " once"));
    // Channels count up from 0 and are not reused. One stays in playingChannels_ until it is
    // stopped, even for a sound played once, so the sweep in playEffect finds nothing to forget
    // with this device.
    int channel = nextChannel_++;
    playingChannels_.insert(channel);
    return channel;
}
void RecordingAudioEngine::deviceStopEffect(int channel) {
    record("stopEffect " + std::to_string(channel));
    playingChannels_.erase(channel);
}
void RecordingAudioEngine::devicePauseEffect(int channel) { record("pauseEffect " + std::to_string(channel)); }
void RecordingAudioEngine::deviceResumeEffect(int channel) { record("resumeEffect " + std::to_string(channel)); }
bool RecordingAudioEngine::deviceEffectPlaying(int channel) const { return playingChannels_.count(channel) != 0; }
void RecordingAudioEngine::deviceEffectsVolume(float v) { record("effectsVolume " + volumeText(v)); }

}  // namespace eng
