#pragma once
// The desktop host's own words (its boxes for payment, exit and the search
// for an opponent), from the game's texts in the player's language. A "|" in
// a text is a line break (the text files hold one line per key).

#include <string>

#include "services/texts/LangFactory.h"

inline std::string hostText(const std::string& key) {
    std::string text = LangFactory::sharedLangFactory()->getTest(key);
    for (char& c : text)
        if (c == '|') c = '\n';
    return text;
}
