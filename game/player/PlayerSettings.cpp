/*
 * Reads and writes the volumes and the calm-screen flag as text attributes of the shared UserData
 * record. The public volume calls only pair a key with its default; percent() checks what is read
 * and setPercent() clamps what is written.
 */
#include "player/PlayerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "player/UserData.h"

const std::string PlayerSettings::MUSIC_VOLUME = "music_volume";
const std::string PlayerSettings::EFFECT_VOLUME = "effect_volume";
const std::string PlayerSettings::CALM_SCREEN = "calm_screen";

int PlayerSettings::percent(const std::string& key, int fallback) {
    const std::string text = UserData::sharedUserData()->getAttr_V(key);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An empty text also leaves *end at '\0', with value 0, so it needs its own test. "70x" stops
    // at the x and "101" is out of range; both give the fallback, while "70" gives 70.
    if (text.empty() || *end != '\0' || value < 0 || value > 100) return fallback;
    return static_cast<int>(value);
}

void PlayerSettings::setPercent(const std::string& key, int value) {
    UserData::sharedUserData()->setAttr_V(key, std::to_string(std::clamp(value, 0, 100)));
}

int PlayerSettings::musicVolume() { return percent(MUSIC_VOLUME, DEFAULT_MUSIC_VOLUME); }
int PlayerSettings::effectVolume() { return percent(EFFECT_VOLUME, DEFAULT_EFFECT_VOLUME); }
void PlayerSettings::setMusicVolume(int value) { setPercent(MUSIC_VOLUME, value); }
void PlayerSettings::setEffectVolume(int value) { setPercent(EFFECT_VOLUME, value); }

bool PlayerSettings::calmScreen() { return UserData::sharedUserData()->getAttr_V(CALM_SCREEN) == "1"; }
void PlayerSettings::setCalmScreen(bool calm) { UserData::sharedUserData()->setAttr_V(CALM_SCREEN, calm ? "1" : "0"); }
