// The desktop host's boxes take their words from the game's texts: every test
// of this program reads them from the shipped content, in Chinese.
#include <gtest/gtest.h>

#include "services/texts/LangFactory.h"
#include "engine/base/FileUtils.h"

namespace {

class ShippedTexts : public ::testing::Environment {
public:
    void SetUp() override {
        eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
        LangFactory::sharedLangFactory()->setLanguage(LangFactory::ZH);
    }
};

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new ShippedTexts);

}  // namespace
