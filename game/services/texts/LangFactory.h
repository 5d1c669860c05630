#pragma once
// The game's texts by key in the player's language, with one placeholder
// substitution. Chinese ("lang.zh") is the game's own language; English
// ("lang.en") holds the same keys, plus the English of what the content
// tables keep in Chinese: counted things (items, categories) under "name." +
// the Chinese name as "singular|plural", other words (theme names, tickets,
// the guide's talk) under "words." + the Chinese words.
// The language also picks the pictures: words drawn into a picture come in
// one picture per language, the English ones under "lang/en/" of the content.

#include <memory>
#include <string>

#include "data/T_Ini_Reader.h"

class LangFactory {
public:
    static constexpr const char* ZH = "zh";
    static constexpr const char* EN = "en";

    static LangFactory* sharedLangFactory();

    // The text under key, "" when there is none. An English text that is
    // missing reads as the Chinese one.
    std::string getTest(const std::string& key);
    std::string createTest(const std::string& key);
    std::string createTest(const std::string& key, const std::string& placeholder, const std::string& value);
    // text with the first occurrence of placeholder replaced by value.
    static std::string convertKeyWord(std::string text, const std::string& placeholder, const std::string& value);

    // A name of the content (stored in Chinese, as the tables and the record
    // keep it) as the player reads it: in Chinese unchanged; in English the
    // singular, or the form for `count` things. Unknown names stay as they are.
    std::string name(const std::string& chineseName);
    std::string name(const std::string& chineseName, int count);
    // What a round asks for, "水果×3" / "Find 3 fruits" (key "find_count").
    std::string findText(const std::string& chineseName, int count);
    // Other words of the content (a theme's name, a ticket, the guide's talk)
    // as the player reads them; unknown words stay as they are.
    std::string words(const std::string& chineseWords);

    // "zh" or "en". Switching rereads the texts and points picture look-ups at
    // the language's pictures; screens built afterwards show it. Anything
    // else is ignored and returns false.
    bool setLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    static bool isLanguage(const std::string& language);

    // The language of a locale name: "zh" for Chinese ("zh", "zh_CN.UTF-8",
    // "zh-Hant"), "en" for anything else, an empty or "C" locale included.
    static std::string languageForLocale(const std::string& locale);
    // The language the system asks for (from its preferred locale at launch;
    // "zh" until then): what a player who has not chosen one sees.
    void setSystemLanguage(const std::string& language);
    const std::string& systemLanguage() const { return systemLanguage_; }
    // The folder under the content root holding a language's pictures, "" for Chinese.
    static std::string picturesFolder(const std::string& language);

    // Rereads the texts (tests point the content root elsewhere first).
    void reload();

    static LangFactory* s_sharedLangFactory;

private:
    LangFactory();
    std::string language_ = ZH;
    std::string systemLanguage_ = ZH;
    T_Ini_Reader::Options texts_;
    T_Ini_Reader::Options chinese_;
};
