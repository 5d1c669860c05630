// The player's language: from the locale, the record and --lang; the texts,
// names and pictures that follow it.
#include <gtest/gtest.h>

#include "RulesTestEnv.h"
#include "services/texts/LangFactory.h"
#include "player/LanguageSetting.h"

namespace {

// The language lives in a shared LangFactory and would carry over into later tests, so the fixture
// puts it back.
class LanguageTest : public RulesTest {
protected:
    // The base SetUp resets the current language but not the system language, which a launch with
    // a locale may have changed; both are restored here.
    void TearDown() override {
        LangFactory::sharedLangFactory()->setSystemLanguage(LangFactory::ZH);
        LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
        RulesTest::TearDown();
    }
    LangFactory* texts = LangFactory::sharedLangFactory();
};

// Region, encoding, separator and letter case do not matter, but the language code must be exactly
// zh: "zha_CN" starts with the same letters and still gives English.
TEST(LanguageOfLocale, ChineseForZhLocalesEnglishForEveryOther) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "zh"},      {"zh_CN", "zh"},   {"zh_TW.UTF-8", "zh"}, {"zh-Hans", "zh"}, {"ZH_cn", "zh"},
        {"en_US", "en"},   {"de_DE", "en"},   {"C", "en"},           {"POSIX", "en"},   {"", "en"},
        {"zha_CN", "en"},  {"z", "en"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(LangFactory::languageForLocale(locale), language) << "locale \"" << locale << "\"";
}

// The record is empty for the first two launches, so the locale alone decides them.
TEST_F(LanguageTest, LaunchTakesForcedThenRecordedThenTheSystemsLanguage) {
    LanguageSetting::applyAtLaunch("", "de_DE.UTF-8");
    EXPECT_EQ(texts->language(), "en");
    LanguageSetting::applyAtLaunch("", "zh_CN.UTF-8");
    EXPECT_EQ(texts->language(), "zh");

    // Record and locale now disagree, and the record wins.
    user->setAttr_V("lang", "en");
    LanguageSetting::applyAtLaunch("", "zh_CN.UTF-8");
    EXPECT_EQ(texts->language(), "en");
    // Both the record and the locale say English here, so "zh" can only come from the forced
    // value.
    LanguageSetting::applyAtLaunch("zh", "en_US");
    EXPECT_EQ(texts->language(), "zh") << "--lang beats the record";

    // An unsupported recorded language counts as no choice: chosen() reports none.
    user->setAttr_V("lang", "fr");  // a record from elsewhere: the system decides
    LanguageSetting::applyAtLaunch("", "en_US");
    EXPECT_EQ(texts->language(), "en");
    EXPECT_EQ(LanguageSetting::chosen(), "");
}

// The launch sets the system's language to Chinese, so that the switch to English and the later
// return can be told apart.
TEST_F(LanguageTest, ChoosingKeepsTheChoiceAndAppliesItAtOnce) {
    LanguageSetting::applyAtLaunch("", "zh_CN");
    ASSERT_TRUE(LanguageSetting::choose("en"));
    EXPECT_EQ(texts->language(), "en");
    EXPECT_EQ(texts->getTest("Common_Level"), "Round #level#");
    // reload() builds the record anew from the store, so this reads what was saved and not a value
    // left in memory.
    EXPECT_EQ(UserData::reload()->getAttr_V("lang"), "en") << "kept in the record";

    // Giving up the choice brings back the language of the zh_CN launch above and clears the
    // record.
    ASSERT_TRUE(LanguageSetting::choose(""));
    EXPECT_EQ(texts->language(), "zh") << "back to the system's";
    EXPECT_EQ(UserData::reload()->getAttr_V("lang"), "");

    // A refused language leaves both the current one and the record as they were.
    EXPECT_FALSE(LanguageSetting::choose("klingon"));
    EXPECT_EQ(texts->language(), "zh");
    EXPECT_EQ(UserData::reload()->getAttr_V("lang"), "");
}

// A count of 1, or none given, takes the singular; 0 and 3 take the plural.
TEST_F(LanguageTest, EnglishNamesTakeTheFormForTheCountAndMissingTextsFallBackToChinese) {
    ASSERT_TRUE(texts->setLanguage("en"));
    EXPECT_EQ(texts->name("水果", 3), "fruits");
    EXPECT_EQ(texts->name("苹果", 1), "apple");
    EXPECT_EQ(texts->name("苹果"), "apple");
    EXPECT_EQ(texts->name("苹果", 0), "apples");
    EXPECT_EQ(texts->name("违禁品", 4), "contraband") << "one form for one and many";
    EXPECT_EQ(texts->name("西瓜", 2), "西瓜") << "an unknown name stays as stored";
    EXPECT_EQ(texts->getTest("pc_use_daoju"), "use #num# items") << "missing in English: the Chinese text";

    // Chinese names come back as stored, whatever the count.
    ASSERT_TRUE(texts->setLanguage("zh"));
    EXPECT_EQ(texts->name("水果", 3), "水果");
    EXPECT_EQ(texts->getTest("Common_Level"), "Level #level#");
    // An unsupported language is refused and the current one stays.
    EXPECT_FALSE(texts->setLanguage("fr"));
    EXPECT_EQ(texts->language(), "zh");
}

TEST_F(LanguageTest, PicturesComeFromTheLanguagesFolderWhenItHasOne) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // Taken before any switch, while the fixture's Chinese is in force, to compare with at the
    // end.
    const std::string chinese = files.fullPathForFilename("sign.png");
    ASSERT_TRUE(texts->setLanguage("en"));
    // The language folder is searched ahead of the content root, so the same file name now leads
    // to another picture.
    EXPECT_NE(files.fullPathForFilename("sign.png").find("lang/en/sign.png"), std::string::npos);
    EXPECT_EQ(files.fullPathForFilename("db/item.table").find("lang/en"), std::string::npos)
        << "what the language folder lacks comes from the content root";
    ASSERT_TRUE(texts->setLanguage("en"));
    EXPECT_EQ(files.getSearchPaths().size(), 1u) << "switching twice adds the folder once";
    // Chinese has no folder of its own here: switching back takes the English one off the search
    // paths, leaving them empty as the set-up made them.
    ASSERT_TRUE(texts->setLanguage("zh"));
    EXPECT_EQ(files.fullPathForFilename("sign.png"), chinese);
    EXPECT_TRUE(files.getSearchPaths().empty());
}

}  // namespace
