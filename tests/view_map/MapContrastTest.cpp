// Every text on the map must read against what is behind it: the top bar's
// gold, lives, the life countdown or "full", the keys, and the numbers on
// the stations, in each theme's colours.

#include "MapTestEnv.h"

#include "TextContrast.h"

using maptest::MapTest;

namespace {

class MapContrastTest : public MapTest {};

TEST_F(MapContrastTest, TopBarAndStationNumbersRead) {
    // Lives full ("full" shows), then one short (the countdown shows), on
    // panels of the three button colours.
    for (const char* at : {"104", "113", "125"}) {
        for (int lives : {8, 5}) {
            SCOPED_TRACE(std::string(at) + ", lives " + std::to_string(lives));
            advanceTo(at);
            UserData::sharedUserData()->setAttrValue(UserData::LIFE, lives);
            MapBackGroundScene* map = openMap();
            const std::vector<testsupport::TextContrast> texts = testsupport::measureTextContrast(*backend, map);
            EXPECT_GE(texts.size(), 6u) << "the counters and some station numbers are measured";
            EXPECT_EQ(testsupport::poorlyContrasted(texts), "");
        }
    }
}

TEST(TextContrastMeasure, RatiosOfKnownColours) {
    EXPECT_NEAR(testsupport::contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 0.01);
    EXPECT_NEAR(testsupport::contrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 0.001);
    EXPECT_NEAR(testsupport::contrastRatio({118, 118, 118}, {255, 255, 255}), 4.54, 0.02);
}

}  // namespace
