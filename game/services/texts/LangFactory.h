#pragma once
// The game's texts by key, from "lang.zh", with one placeholder substitution.

#include <memory>
#include <string>

#include "data/T_Ini_Reader.h"

class LangFactory {
public:
    static LangFactory* sharedLangFactory();

    // The text under key, "" when there is none.
    std::string getTest(const std::string& key);
    std::string createTest(const std::string& key);
    std::string createTest(const std::string& key, const std::string& placeholder, const std::string& value);
    // text with the first occurrence of placeholder replaced by value.
    static std::string convertKeyWord(std::string text, const std::string& placeholder, const std::string& value);

    // Rereads "lang.zh" (tests point the content root elsewhere first).
    void reload();

    static LangFactory* s_sharedLangFactory;

private:
    LangFactory();
    std::unique_ptr<T_Ini_Reader> reader_;
    T_Ini_Reader::Options texts_;
};
