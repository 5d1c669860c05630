#pragma once
// Background music (one channel) and sound effects. Paths go through
// FileUtils. An empty path or a folder plays nothing, without an error.
// Paused music does not count as playing.
//
// The engine starts with a silent device that records what it was asked to
// do (headless runs, tests); the window backend installs a real one.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Replaces the device (the previous one is stopped and dropped).
    static void install(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;

    // ---- music ----------------------------------------------------------
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // `releaseData` also forgets the preloaded music.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    // ---- effects --------------------------------------------------------
    // An id for the playing effect, 0 when nothing plays.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Releases everything (end of run).
    void end();

protected:
    // Device operations; paths are resolved full paths of existing files.
    virtual bool deviceLoadMusic(const std::string& fullPath) = 0;
    virtual bool devicePlayMusic(const std::string& fullPath, bool loop) = 0;
    virtual void deviceStopMusic(bool release) = 0;
    virtual void devicePauseMusic() = 0;
    virtual void deviceResumeMusic() = 0;
    virtual void deviceRewindMusic() = 0;
    // True while the device still plays it (a non-looping piece may end).
    virtual bool deviceMusicPlaying() const = 0;
    virtual void deviceMusicVolume(float volume) = 0;
    virtual bool deviceLoadEffect(const std::string& fullPath) = 0;
    virtual void deviceUnloadEffect(const std::string& fullPath) = 0;
    // Returns a device channel or -1.
    virtual int devicePlayEffect(const std::string& fullPath, bool loop) = 0;
    virtual void deviceStopEffect(int channel) = 0;
    virtual void devicePauseEffect(int channel) = 0;
    virtual void deviceResumeEffect(int channel) = 0;
    virtual bool deviceEffectPlaying(int channel) const = 0;
    virtual void deviceEffectsVolume(float volume) = 0;

private:
    std::string resolve(const std::string& path) const;  // "" when nothing to play

    std::string musicPath_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffectId_ = 1;
    std::map<unsigned, int> effectChannels_;  // id -> device channel
};

// The silent device: keeps every request as a line ("playMusic bg.mp3 loop",
// "playEffect click.wav", ...) so that tests can look at them.
class RecordingAudioEngine : public AudioEngine {
public:
    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Makes a playing non-looping piece end, as a real device would.
    void finishMusic() { devicePlaying_ = false; }

protected:
    bool deviceLoadMusic(const std::string& fullPath) override;
    bool devicePlayMusic(const std::string& fullPath, bool loop) override;
    void deviceStopMusic(bool release) override;
    void devicePauseMusic() override;
    void deviceResumeMusic() override;
    void deviceRewindMusic() override;
    bool deviceMusicPlaying() const override { return devicePlaying_; }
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
    void record(const std::string& line) { requests_.push_back(line); }
    std::vector<std::string> requests_;
    bool devicePlaying_ = false;
    int nextChannel_ = 0;
    std::set<int> playingChannels_;
};

}  // namespace eng
