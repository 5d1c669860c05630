/*
 * Turns music types and effect numbers into paths under "sound/" and passes them to the engine's
 * audio. Playing and resuming obey the player's two switches, while preloading, pausing, stopping
 * and setting volumes go through whatever the switches say. The current music type is shared
 * static state, written by play, preload and stop. It records what was last asked for, not whether
 * the engine is sounding it.
 */
#include "app/AudioHelper.h"

#include "engine/core/AudioEngine.h"
#include "player/PlayerSettings.h"

int AudioHelper::currentBgMusicType = BG_MUSIC_NONE;
bool AudioHelper::isStartGame = true;
// Both switches start on. Their setters change only the flag: sound already playing goes on until
// it is stopped or applyPlayerVolumes sets its channel to 0.
bool AudioHelper::playMusicEnabled = true;
bool AudioHelper::playEffectEnabled = true;

namespace {

eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }

// Index = effect type; an empty name has no file.
constexpr const char* EFFECT_FILES[] = {
    "",                           // 0
    "apple_start.mp3",            // 1
    "button_click.mp3",           // 2
    "dialog_open.mp3",            // 3
    "",                           // 4
    "find_da_zui.mp3",            // 5
    "find_hao_kuai.mp3",          // 6
    "find_right.mp3",             // 7
    "find_shen_su.mp3",           // 8
    "find_wrong.mp3",             // 9
    "game_321.mp3",               // 10
    "",                           // 11
    "get_coin.mp3",               // 12
    "get_star_1.mp3",             // 13
    "get_star_2.mp3",             // 14
    "get_star_3.mp3",             // 15
    "item_bomb.mp3",              // 16
    "item_box.mp3",               // 17
    "item_coin.mp3",              // 18
    "item_fire.mp3",              // 19
    "item_huang_gua.mp3",         // 20
    "item_jie_cao.mp3",           // 21
    "item_ju_hua.mp3",            // 22
    "item_lan_ping.mp3",          // 23
    "item_lei_feng.mp3",          // 24
    "item_phone.mp3",             // 25
    "item_shit.mp3",              // 26
    "item_time.mp3",              // 27
    "item_wu_yun.mp3",            // 28
    "item_yao_shui.mp3",          // 29
    "lock_close.mp3",             // 30
    "lock_open.mp3",              // 31
    "map_award.mp3",              // 32
    "map_bomb.mp3",               // 33
    "map_first_open.mp3",         // 34
    "map_gua_gua.mp3",            // 35
    "map_open_theme_box.mp3",     // 36
    "map_open_yin_cang_box.mp3",  // 37
    "lock_open.mp3",              // 38
    "",                           // 39
    "map_new_level.mp3",          // 40
    "map_open_yin_cang.mp3",      // 41
    "map_role_move.mp3",          // 42
    "map_star.mp3",               // 43
    "map_yao_yao.mp3",            // 44
    "map_za_za_za.mp3",           // 45
    "map_za_za_pen.mp3",          // 46
    "menu_mei_mei.mp3",           // 47
    "skill_clean.mp3",            // 48
    "skill_eye.mp3",              // 49
    "item_shit.mp3",              // 50
    "item_time.mp3",              // 51
    "start_jie_cao.mp3",          // 52
    "time_warning.mp3",           // 53
};
// Follows the table, now 54 entries for indexes 0 to 53. Add new effects at the end, since an
// insertion would shift every later number away from its name in SoundEffects.
constexpr int EFFECT_COUNT = sizeof(EFFECT_FILES) / sizeof(EFFECT_FILES[0]);

}  // namespace

std::string AudioHelper::getMusicUrl(int type) {
    const std::string folder = "sound/";
    switch (type) {
        case BG_MUSIC_START: return folder + "start.mp3";
        case BG_MUSIC_NONE_FILE: return folder;
        case BG_MUSIC_FIND: return folder + "find.mp3";
        case BG_MUSIC_GAME_LOSE: return folder + "game_lose.mp3";
        case BG_MUSIC_GAME_WIN: return folder + "game_win.mp3";
        // Types without a case land here, so BG_MUSIC_MENU (6) shares start.mp3 with
        // BG_MUSIC_START.
        default: return folder + "start.mp3";
    }
}

std::string AudioHelper::getEffectUrl(int type) {
    // The range is tested first, so the table is never read outside its bounds. Type 2 gives
    // "sound/effects/button_click.mp3", while 4, 54 and -1 all give an empty string.
    if (type < 0 || type >= EFFECT_COUNT || EFFECT_FILES[type][0] == '\0') return std::string();
    return std::string("sound/effects/") + EFFECT_FILES[type];
}

void AudioHelper::playBgMusic(int type, bool loop) {
    // With the switch off the call leaves no trace: the current type keeps its old value and music
    // already playing is not stopped.
    if (!playMusicEnabled) return;
    currentBgMusicType = type;
    // The old track is stopped but its release is not requested, unlike stopBgMusic(true).
    if (audio().isBackgroundMusicPlaying()) audio().stopBackgroundMusic(false);
    audio().playBackgroundMusic(getMusicUrl(type), loop);
}

void AudioHelper::preloadBgMusic(int type) {
    currentBgMusicType = type;
    audio().preloadBackgroundMusic(getMusicUrl(type));
}

void AudioHelper::stopBgMusic(bool release) {
    // Forgets the type as well, so getCurrentBgMusicType gives 7 until the next play or preload.
    currentBgMusicType = BG_MUSIC_NONE;
    audio().stopBackgroundMusic(release);
}

void AudioHelper::pauseBgMusic() { audio().pauseBackgroundMusic(); }

// Pausing is always allowed but resuming needs the switch, so music paused and then switched off
// stays paused when the app returns.
void AudioHelper::resumeBgMusic() {
    if (!playMusicEnabled) return;
    audio().resumeBackgroundMusic();
}

bool AudioHelper::isPlayingBgMusic() { return audio().isBackgroundMusicPlaying(); }

void AudioHelper::playEffect(int type, bool loop) {
    if (!playEffectEnabled) return;
    audio().playEffect(getEffectUrl(type), loop);
}

void AudioHelper::preloadEffect(int type) { audio().preloadEffect(getEffectUrl(type)); }

// Works by path, not by number. Types 26 and 50 share a file, as do 27 and 51, and 31 and 38, so
// unloading one names the other's file too.
void AudioHelper::unloadEffect(int type) { audio().unloadEffect(getEffectUrl(type)); }

void AudioHelper::stopAllEffects() { audio().stopAllEffects(); }

void AudioHelper::pauseAllEffects() { audio().pauseAllEffects(); }

void AudioHelper::resumeAllEffects() {
    if (!playEffectEnabled) return;
    audio().resumeAllEffects();
}

void AudioHelper::setMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }

void AudioHelper::setEffectVolume(float volume) { audio().setEffectsVolume(volume); }

// Copies the settings once and does not watch them, so call it again after a switch or a volume
// changes. A setting of 70 becomes 0.7; dividing by 100.0f keeps the fraction even when the
// percentage is a whole number.
void AudioHelper::applyPlayerVolumes() {
    setMusicVolume(playMusicEnabled ? PlayerSettings::musicVolume() / 100.0f : 0.0f);
    setEffectVolume(playEffectEnabled ? PlayerSettings::effectVolume() / 100.0f : 0.0f);
}
