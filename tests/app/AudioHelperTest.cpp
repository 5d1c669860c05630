/*
 * Checks the audio helper through the requests it leaves on a recording device, so nothing has to
 * be heard. The path tests turn type numbers into file names; the others play, stop, pause or
 * switch and then read the helper's state and the device's log. SoundFixture supplies the device,
 * and a test clears the log midway where only later requests matter. The helper is called without
 * an object, so its switches and current type are shared state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SoundFixture.h"
#include "app/AudioHelper.h"
#include "engine/core/AudioEngine.h"

namespace {

class AudioHelperTest : public ::testing::Test {
protected:
    std::vector<std::string> requests(const std::string& word) const { return sound_.requests(word); }

    SoundFixture sound_;
    // Declared after sound_, since its initialiser takes the device from it and members are built
    // in order.
    eng::RecordingAudioEngine* device_ = &sound_.device();
};

TEST_F(AudioHelperTest, MusicPaths) {
    // Types 0 and 99 fall back to the start music, and type 2 gives the folder with no file name.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "sound/start.mp3"},     {2, "sound/"},         {3, "sound/find.mp3"},
        {4, "sound/game_lose.mp3"}, {5, "sound/game_win.mp3"}, {6, "sound/start.mp3"},
        {7, "sound/start.mp3"},     {0, "sound/start.mp3"},    {99, "sound/start.mp3"},
    };
    for (const auto& [type, path] : cases) EXPECT_EQ(AudioHelper::getMusicUrl(type), path) << type;
}

TEST_F(AudioHelperTest, EffectPaths) {
    // An empty path means no sound, both for the gaps 4, 11 and 39 and for the numbers tried
    // outside 1 to 53. Types 26 and 50 share one file, as do 31 and 38.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "sound/effects/apple_start.mp3"},  {2, "sound/effects/button_click.mp3"},
        {4, ""},                               {8, "sound/effects/find_shen_su.mp3"},
        {11, ""},                              {26, "sound/effects/item_shit.mp3"},
        {31, "sound/effects/lock_open.mp3"},   {38, "sound/effects/lock_open.mp3"},
        {39, ""},                              {50, "sound/effects/item_shit.mp3"},
        {51, "sound/effects/item_time.mp3"},   {53, "sound/effects/time_warning.mp3"},
        {0, ""},                               {54, ""},
        {-1, ""},                              {1000, ""},
    };
    for (const auto& [type, path] : cases) EXPECT_EQ(AudioHelper::getEffectUrl(type), path) << type;
}

TEST_F(AudioHelperTest, MusicSwitchGuardsPlayButNotPreload) {
    AudioHelper::setPlayMusicEnabled(false);
    AudioHelper::playBgMusic(BG_MUSIC_FIND, true);
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_NONE);
    EXPECT_TRUE(requests("play").empty());
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());

    // Preloading still sets the type and reaches the device once, although the switch is off.
    AudioHelper::preloadBgMusic(BG_MUSIC_MENU);
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_MENU);
    EXPECT_EQ(requests("start.mp3").size(), 1u);
}

TEST_F(AudioHelperTest, PlayStopsThePreviousMusicAndStopResetsTheType) {
    AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    EXPECT_TRUE(AudioHelper::isPlayingBgMusic());
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_MENU);
    // Emptied so that front and back below belong to the change of music: the stop comes first,
    // the new file last.
    device_->clearRequests();

    AudioHelper::playBgMusic(BG_MUSIC_FIND, false);
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_FIND);
    const auto& sequence = device_->requests();
    ASSERT_GE(sequence.size(), 2u);
    EXPECT_NE(sequence.front().find("stop"), std::string::npos) << sequence.front();
    EXPECT_NE(sequence.back().find("find.mp3"), std::string::npos) << sequence.back();

    AudioHelper::stopBgMusic(false);
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_NONE);
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    AudioHelper::stopBgMusic(true);  // nothing playing: still type 7
    EXPECT_EQ(AudioHelper::getCurrentBgMusicType(), BG_MUSIC_NONE);
}

TEST_F(AudioHelperTest, ResumeNeedsTheMusicSwitch) {
    AudioHelper::playBgMusic(BG_MUSIC_MENU, true);
    AudioHelper::pauseBgMusic();
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    AudioHelper::setPlayMusicEnabled(false);
    AudioHelper::resumeBgMusic();
    EXPECT_FALSE(AudioHelper::isPlayingBgMusic());
    // The refused resume leaves the music paused, so a resume after switching on still works.
    AudioHelper::setPlayMusicEnabled(true);
    AudioHelper::resumeBgMusic();
    EXPECT_TRUE(AudioHelper::isPlayingBgMusic());
}

TEST_F(AudioHelperTest, EffectSwitch) {
    AudioHelper::setPlayEffectEnabled(false);
    AudioHelper::playEffect(2, false);
    EXPECT_TRUE(requests("button_click").empty());
    // The refused effect isn't kept for later: one play after switching on gives exactly one
    // request.
    AudioHelper::setPlayEffectEnabled(true);
    AudioHelper::playEffect(2, false);
    EXPECT_EQ(requests("button_click").size(), 1u);
    // Type 39 has no file: asked for, nothing heard, nothing breaks.
    device_->clearRequests();
    AudioHelper::playEffect(39, false);
    EXPECT_TRUE(requests("playEffect").empty());

    // Paused effects come back only while effects are on.
    AudioHelper::playEffect(2, true);
    AudioHelper::pauseAllEffects();
    EXPECT_FALSE(requests("pauseEffect").empty());
    // Resuming with effects off sends nothing, and the pause stays in place for the second resume.
    AudioHelper::setPlayEffectEnabled(false);
    AudioHelper::resumeAllEffects();
    EXPECT_TRUE(requests("resumeEffect").empty());
    AudioHelper::setPlayEffectEnabled(true);
    AudioHelper::resumeAllEffects();
    EXPECT_FALSE(requests("resumeEffect").empty());
}

}  // namespace
