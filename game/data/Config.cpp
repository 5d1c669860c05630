/*
 * Holds the options in memory from one read and converts them on request, beside static state that
 * other code reads and writes directly.
 */
#include "data/Config.h"

#include <cstdlib>

Config* Config::s_p_Config = nullptr;

std::string Config::selectedGuankaId = "101";
std::string Config::selectedThemeId = "1";
bool Config::isGameOver = false;
bool Config::hasTipsNewThing = false;
bool Config::notShowTishi = false;
bool Config::isBattleLayerHasJiaoShui = false;

Config* Config::shared() {
    if (!s_p_Config) s_p_Config = new Config();  // lives for the whole process
    return s_p_Config;
}

Config::Config() { reload(); }

void Config::reload() {
    reader_ = std::make_unique<T_Ini_Reader>("config_all");
    options_ = reader_->getoptions();
}

// The lookup with [] may insert the key, which is why neither getter is const.
int Config::get_I(const std::string& key) { return std::atoi(options_[key].c_str()); }

std::string Config::get_S(const std::string& key) { return options_[key]; }
