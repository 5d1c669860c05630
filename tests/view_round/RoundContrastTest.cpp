// Every text of a round in play reads against what is behind it: the
// targets and conditions in the top bar, the item prices in the tool bar.

#include "RoundScreenSupport.h"

#include "TextContrast.h"
#include "View/FindCore/FindScene.h"

namespace {

class RoundContrastTest : public RoundScreenTest {};

TEST_F(RoundContrastTest, TheBarsTextsRead) {
    // An ordinary level and one with conditions in the top bar.
    for (const char* level : {"114", "140"}) {
        SCOPED_TRACE(level);
        srand48(7);
        FindScene* scene = FindScene::sceneForLevel(level);
        ASSERT_NE(scene, nullptr);
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
        backend->runFor(7.5);
        const std::vector<testsupport::TextContrast> texts = testsupport::measureTextContrast(*backend);
        EXPECT_GE(texts.size(), 3u);
        EXPECT_EQ(testsupport::poorlyContrasted(texts), "");
    }
}

}  // namespace
