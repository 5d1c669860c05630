#pragma once
// The settings a player chooses in the gear menu's settings panel, kept as
// text attributes of the player record so that an unset one (an older
// record) reads as its default: the music and sound-effect volumes in
// percent, and the calm screen (no shakes, no full-screen flashes, no
// screen crack) for players who are sensitive to flashing.

#include <string>

class PlayerSettings {
public:
    static const std::string MUSIC_VOLUME;   // "music_volume"
    static const std::string EFFECT_VOLUME;  // "effect_volume"
    static const std::string CALM_SCREEN;    // "calm_screen"

    // The launch's music volume of old; effects were always at full.
    static constexpr int DEFAULT_MUSIC_VOLUME = 70;
    static constexpr int DEFAULT_EFFECT_VOLUME = 100;

    // 0-100; a missing or unreadable value gives the default.
    static int musicVolume();
    static int effectVolume();
    // Kept within 0-100.
    static void setMusicVolume(int percent);
    static void setEffectVolume(int percent);

    static bool calmScreen();
    static void setCalmScreen(bool calm);

private:
    static int percent(const std::string& key, int fallback);
    static void setPercent(const std::string& key, int percent);
};
