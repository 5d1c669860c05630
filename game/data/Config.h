#pragma once
// The game's configuration ("config_all") and the process-wide selection
// state: which level and theme the player is dealing with, and round flags.

#include <memory>
#include <string>

#include "data/T_Ini_Reader.h"

class Config {
public:
    static Config* shared();

    // Leading integer of the value; a missing key reads as 0 (and is added empty).
    int get_I(const std::string& key);
    // A missing key reads as "" (and is added empty).
    std::string get_S(const std::string& key);

    // Rereads "config_all" (tests point the content root elsewhere first).
    void reload();

    static Config* s_p_Config;

    static std::string selectedGuankaId;  // "101" until a level is picked
    static std::string selectedThemeId;   // "1" until a theme is picked
    static bool isGameOver;
    static bool hasTipsNewThing;
    static bool notShowTishi;
    static bool isBattleLayerHasJiaoShui;

private:
    Config();
    T_Ini_Reader::Options options_;
    std::unique_ptr<T_Ini_Reader> reader_;
};
