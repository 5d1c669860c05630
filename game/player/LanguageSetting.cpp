/*
 * Settles which language the texts are shown in and keeps the player's pick in the shared UserData
 * record. A pick is read back by chosen(), ranked against the other sources by resolve() and
 * handed to LangFactory. applyAtLaunch() sets the system's language there, which choose("") later
 * falls back on.
 */
#include "player/LanguageSetting.h"

#include "player/UserData.h"
#include "services/texts/LangFactory.h"

const std::string LanguageSetting::RECORD_KEY = "lang";

// A stored text that LangFactory does not accept counts as no choice, so resolve() moves on to the
// system's language.
std::string LanguageSetting::chosen() {
    const std::string choice = UserData::sharedUserData()->getAttr_V(RECORD_KEY);
    return LangFactory::isLanguage(choice) ? choice : std::string();
}

std::string LanguageSetting::resolve(const std::string& forced, const std::string& systemLanguage) {
    if (LangFactory::isLanguage(forced)) return forced;
    const std::string choice = chosen();
    if (!choice.empty()) return choice;
    return LangFactory::isLanguage(systemLanguage) ? systemLanguage : LangFactory::ZH;
}

void LanguageSetting::applyAtLaunch(const std::string& forced, const std::string& systemLocale) {
    LangFactory* texts = LangFactory::sharedLangFactory();
    texts->setSystemLanguage(LangFactory::languageForLocale(systemLocale));
    texts->setLanguage(resolve(forced, texts->systemLanguage()));
}

bool LanguageSetting::choose(const std::string& choice) {
    if (!choice.empty() && !LangFactory::isLanguage(choice)) return false;
    UserData::sharedUserData()->setAttr_V(RECORD_KEY, choice);
    LangFactory* texts = LangFactory::sharedLangFactory();
    texts->setLanguage(choice.empty() ? texts->systemLanguage() : choice);
    return true;
}
