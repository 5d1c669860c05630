/*
 * Checks how seconds become clock text and how the length of a scene file is looked up in a table.
 * The lookup keeps the table it has read in static state, so its fixture clears that state and
 * restores the content root around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/texts/SceneFileTimes.h"
#include "app/texts/TimeUtil.h"
#include "engine/base/FileUtils.h"

TEST(TimeUtilTest, ClockText) {
    // Minutes are not wrapped into hours: 3599 gives "59:59", while 6000 is 100 minutes and gives
    // three digits. The other values sit on both sides of each change in padding or carry.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"},  {9, "00:09"},   {10, "00:10"},   {59, "00:59"},    {60, "01:00"},
        {65, "01:05"}, {599, "09:59"}, {600, "10:00"},  {3599, "59:59"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeUtil::timeFormat(seconds), text) << seconds;
}

class SceneFileTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = eng::FileUtils::getInstance().getContentRoot();
        // Without this, rows kept from an earlier test would answer and the content root set by
        // the next test would not matter.
        SceneFileTimes::clear();
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setContentRoot(previousRoot_);
        SceneFileTimes::clear();
    }
    std::string previousRoot_;
};

TEST_F(SceneFileTimesTest, FramesAtThirtyPerSecondKeyedBelowScenebook) {
    eng::FileUtils::getInstance().setContentRoot(APP_FIXTURES_DIR);
    // At 30 frames a second, 1.5 s stands for 45 frames and 1.0 s for 30. Paths without a matching
    // row get 5 s.
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/lianji.sbi"), 1.5f);
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/Effect/gun/gun.sbi"), 1.0f);
    // The row key alone is not the path the screens ask for.
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("lianji.sbi"), 5.0f);
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/unknown.sbi"), 5.0f);
    // A frame count that is not a number reads as 0.
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/broken.sbi"), 0.0f);
}

TEST_F(SceneFileTimesTest, MissingTableIsReadAgainLater) {
    eng::FileUtils::getInstance().setContentRoot(APP_FIXTURES_DIR "/no-such-folder");
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/lianji.sbi"), 5.0f);
    // A failed read must leave the table empty, so that the next call tries again once the content
    // root is right.
    EXPECT_TRUE(SceneFileTimes::alldata.empty());
    eng::FileUtils::getInstance().setContentRoot(APP_FIXTURES_DIR);
    EXPECT_FLOAT_EQ(SceneFileTimes::getseconds("Scenebook/lianji.sbi"), 1.5f);
}
