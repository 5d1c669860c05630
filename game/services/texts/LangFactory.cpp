#include "services/texts/LangFactory.h"

LangFactory* LangFactory::s_sharedLangFactory = nullptr;

LangFactory* LangFactory::sharedLangFactory() {
    if (!s_sharedLangFactory) s_sharedLangFactory = new LangFactory();  // never destroyed
    return s_sharedLangFactory;
}

LangFactory::LangFactory() { reload(); }

void LangFactory::reload() {
    reader_ = std::make_unique<T_Ini_Reader>("lang.zh");
    texts_ = reader_->getoptions();
}

std::string LangFactory::getTest(const std::string& key) {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}

std::string LangFactory::createTest(const std::string& key) { return getTest(key); }

std::string LangFactory::createTest(const std::string& key, const std::string& placeholder,
                                    const std::string& value) {
    return convertKeyWord(getTest(key), placeholder, value);
}

std::string LangFactory::convertKeyWord(std::string text, const std::string& placeholder,
                                        const std::string& value) {
    if (placeholder.empty()) return text;
    std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}
