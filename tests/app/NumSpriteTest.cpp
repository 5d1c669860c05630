#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "app/AudioHelper.h"
#include "app/texts/CreatNumSprite.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"

namespace {

// A picture of the label: which one (the fixtures give every picture its own
// width) and where its centre went.
struct Placed {
    float width;
    float x;
    float y;
    bool operator==(const Placed& o) const { return width == o.width && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{w " << p.width << ", x " << p.x << ", y " << p.y << "}";
}

class NumSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = eng::Node::create();
        node_->retain();
    }
    void TearDown() override {
        node_->release();
        // The cache outlives the test otherwise; the backends empty it the same way.
        eng::TextureCache::getInstance().removeAllTextures();
    }
    std::vector<Placed> label() const {
        std::vector<Placed> out;
        for (eng::Node* child : node_->getChildren()) {
            out.push_back({child->getContentSize().width, child->getPositionX(), child->getPositionY()});
        }
        return out;
    }
    std::vector<std::string> effects() const { return sound_.requests("playEffect"); }

    SoundFixture sound_;
    eng::Node* node_ = nullptr;
};

// Fixture widths: ss_shensu 90, ss_shensu2 100, ss_x 20, hk_haokuai 120,
// zhao_jia 22, zhao_jin 26, zhao_bi 28, zhao_m 18, ss_<d> 30 + d, zhao_<d> 40 + d.

TEST_F(NumSpriteTest, ComboCountFollowsWordAndSign) {
    CreatNumSprite(12, "ziti/ss_", node_, 1);
    // sign at 100/2 + 20/2; digit i at sign.x + sign.width + i * its own width
    EXPECT_EQ(label(), (std::vector<Placed>{{100, 0, 0}, {20, 60, 0}, {31, 80, 0}, {32, 112, 0}}));
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_NE(effects()[0].find("find_shen_su.mp3"), std::string::npos);
}

TEST_F(NumSpriteTest, ComboZeroIsTheWordAlone) {
    CreatNumSprite(0, "ziti/ss_", node_, 1);
    EXPECT_EQ(label(), (std::vector<Placed>{{90, 0, 0}}));
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_NE(effects()[0].find("find_shen_su.mp3"), std::string::npos);
}

TEST_F(NumSpriteTest, FastestIgnoresTheNumber) {
    CreatNumSprite(77, "ziti/ss_", node_, 2);
    EXPECT_EQ(label(), (std::vector<Placed>{{120, 0, 0}}));
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_NE(effects()[0].find("find_hao_kuai.mp3"), std::string::npos);
}

TEST_F(NumSpriteTest, GoldZeroShowsPlusDigitAndBothGoldPictures) {
    CreatNumSprite(0, "ziti/zhao_", node_, 3);
    // digit 0 at 0 + 22; jin at 22 + 40/2 + 26/2 = 55; bi at 55 + 13 + 14 = 82
    EXPECT_EQ(label(), (std::vector<Placed>{{22, 0, 0}, {40, 22, 0}, {26, 55, 0}, {28, 82, 0}}));
    EXPECT_TRUE(effects().empty());
}

TEST_F(NumSpriteTest, SecondsEndWithTheSecondsPicture) {
    CreatNumSprite(305, "ziti/zhao_", node_, 4);
    // digits at 22 + i * width: 3 -> 22, 0 -> 62, 5 -> 112; m at 112 + 45/2 + 9
    EXPECT_EQ(label(), (std::vector<Placed>{{22, 0, 0}, {43, 22, 0}, {40, 62, 0}, {45, 112, 0},
                                           {18, 143.5f, 0}}));
    EXPECT_TRUE(effects().empty());
}

TEST_F(NumSpriteTest, OtherKindsAddNothing) {
    for (int kind : {0, 5, -1}) CreatNumSprite(5, "ziti/zhao_", node_, kind);
    EXPECT_TRUE(label().empty());
    EXPECT_TRUE(effects().empty());
}

TEST_F(NumSpriteTest, MissingDigitPictureKeepsItsPlace) {
    CreatNumSprite(7, "ziti/nope_", node_, 4);
    // The digit has no picture (no width); the seconds picture still follows.
    EXPECT_EQ(label(), (std::vector<Placed>{{22, 0, 0}, {0, 22, 0}, {18, 31, 0}}));
}

}  // namespace
