#pragma once
// The player's language choice, kept in the player record under "lang":
// "zh", "en", or empty to follow the system's preferred locale.

#include <string>

class LanguageSetting {
public:
    static const std::string RECORD_KEY;  // "lang"

    // The language to show: `forced` (the desktop's --lang) when it is one,
    // else the record's choice, else the system's.
    static std::string resolve(const std::string& forced, const std::string& systemLanguage);

    // At launch: remembers the system's language (from its locale name) and
    // applies resolve().
    static void applyAtLaunch(const std::string& forced, const std::string& systemLocale);

    // The gear menu's switch: keeps the choice ("zh", "en", or "" for the
    // system's) and applies it at once; screens built from now on show it.
    // False, with nothing changed, for anything else.
    static bool choose(const std::string& choice);
    // The record's choice ("" when the system decides).
    static std::string chosen();
};
