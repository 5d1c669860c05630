/*
 * Serves texts from two tables: the current language's, and the Chinese one that answers when the
 * first lacks a key. Switching language rearranges the picture search paths and then reloads both
 * tables. Names and words of the content go another way: the Chinese text is part of the key, and
 * is itself the answer when no translation is found.
 */
#include "services/texts/LangFactory.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/base/FileUtils.h"

LangFactory* LangFactory::s_sharedLangFactory = nullptr;

LangFactory* LangFactory::sharedLangFactory() {
    if (!s_sharedLangFactory) s_sharedLangFactory = new LangFactory();  // never destroyed
    return s_sharedLangFactory;
}

LangFactory::LangFactory() { reload(); }

void LangFactory::reload() {
    // Loaded whatever the language, because getTest falls back on it.
    chinese_ = T_Ini_Reader("lang.zh").getoptions();
    texts_ = language_ == ZH ? chinese_ : T_Ini_Reader("lang." + language_).getoptions();
}

bool LangFactory::isLanguage(const std::string& language) { return language == ZH || language == EN; }

bool LangFactory::setLanguage(const std::string& language) {
    if (!isLanguage(language)) return false;
    language_ = language;
    std::vector<std::string> paths = eng::FileUtils::getInstance().getSearchPaths();
    // Each language's folder is taken out before the new one goes in front, so repeated switching
    // leaves no duplicates.
    for (const char* each : {ZH, EN}) {
        const std::string folder = picturesFolder(each);
        if (!folder.empty()) paths.erase(std::remove(paths.begin(), paths.end(), folder), paths.end());
    }
    if (!picturesFolder(language).empty()) paths.insert(paths.begin(), picturesFolder(language));
    eng::FileUtils::getInstance().setSearchPaths(paths);
    // Must follow the change of language_, which decides the file that is read.
    reload();
    return true;
}

void LangFactory::setSystemLanguage(const std::string& language) {
    if (isLanguage(language)) systemLanguage_ = language;
}

std::string LangFactory::picturesFolder(const std::string& language) {
    return language == EN ? "lang/en" : std::string();
}

std::string LangFactory::languageForLocale(const std::string& locale) {
    std::string lead = locale.substr(0, 2);
    std::transform(lead.begin(), lead.end(), lead.begin(), [](unsigned char c) { return std::tolower(c); });
    // A letter in third place means another language: "zh_CN" gives "zh", but "zha" gives "en".
    const bool chinese = lead == "zh" && (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
    return chinese ? ZH : EN;
}

std::string LangFactory::getTest(const std::string& key) {
    auto it = texts_.find(key);
    // Only an absent key falls back; a key with an empty text returns that empty text.
    if (it != texts_.end()) return it->second;
    auto zh = chinese_.find(key);
    return zh == chinese_.end() ? std::string() : zh->second;
}

std::string LangFactory::createTest(const std::string& key) { return getTest(key); }

std::string LangFactory::createTest(const std::string& key, const std::string& placeholder,
                                    const std::string& value) {
    return convertKeyWord(getTest(key), placeholder, value);
}

std::string LangFactory::name(const std::string& chineseName) { return name(chineseName, 1); }

std::string LangFactory::name(const std::string& chineseName, int count) {
    if (language_ == ZH) return chineseName;
    auto it = texts_.find("name." + chineseName);
    if (it == texts_.end() || it->second.empty()) return chineseName;
    const std::string& forms = it->second;
    const std::size_t bar = forms.find('|');
    if (bar == std::string::npos) return forms;  // the same for one and many
    // With "apple|apples", a count of 1 gives "apple", while 0 or 3 gives "apples".
    return count == 1 ? forms.substr(0, bar) : forms.substr(bar + 1);
}

std::string LangFactory::findText(const std::string& chineseName, int count) {
    std::string text = createTest("find_count", "#name#", name(chineseName, count));
    return convertKeyWord(text, "#num#", std::to_string(count));
}

std::string LangFactory::words(const std::string& chineseWords) {
    if (language_ == ZH) return chineseWords;
    auto it = texts_.find("words." + chineseWords);
    return it == texts_.end() || it->second.empty() ? chineseWords : it->second;
}

std::string LangFactory::convertKeyWord(std::string text, const std::string& placeholder,
                                        const std::string& value) {
    // An empty placeholder would be found at position 0, and the value would land in front of the
    // text.
    if (placeholder.empty()) return text;
    std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}
