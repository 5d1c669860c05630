#pragma once
// Music by type and sound effects by number. The rest of the game never names
// a sound file; this facade turns the number into a path, applies the
// player's two switches and remembers which music is current.

#include <string>

// Background music types. 7 means none is current.
enum BgMusicType {
    BG_MUSIC_START = 1,
    BG_MUSIC_NONE_FILE = 2,  // no file: the bare folder, which plays nothing
    BG_MUSIC_FIND = 3,
    BG_MUSIC_GAME_LOSE = 4,
    BG_MUSIC_GAME_WIN = 5,
    BG_MUSIC_MENU = 6,
    BG_MUSIC_NONE = 7,
};

// Effect types run from 1 to 53; those without a file give the empty path.
using EffectType = int;

class AudioHelper {
public:
    static std::string getMusicUrl(int type);
    static std::string getEffectUrl(int type);

    static void playBgMusic(int type, bool loop);
    static void preloadBgMusic(int type);
    static void stopBgMusic(bool release);
    static void pauseBgMusic();
    static void resumeBgMusic();
    static bool isPlayingBgMusic();

    static void playEffect(int type, bool loop);
    static void preloadEffect(int type);
    static void unloadEffect(int type);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();

    static void setMusicVolume(float volume);
    static void setEffectVolume(float volume);
    // The engine's volumes from the player's settings (percent). A switch
    // that is off silences its channel, so what plays straight on the music
    // channel (the intro video's sound) follows the switch as well.
    static void applyPlayerVolumes();

    static void setPlayMusicEnabled(bool enabled) { playMusicEnabled = enabled; }
    static bool getPlayMusicEnabled() { return playMusicEnabled; }
    static void setPlayEffectEnabled(bool enabled) { playEffectEnabled = enabled; }
    static bool getPlayEffectEnabled() { return playEffectEnabled; }
    static int getCurrentBgMusicType() { return currentBgMusicType; }
    static void setIsStartGame(bool value) { isStartGame = value; }
    static bool getIsStartGame() { return isStartGame; }

    static int currentBgMusicType;
    static bool isStartGame;
    static bool playMusicEnabled;
    static bool playEffectEnabled;
};
