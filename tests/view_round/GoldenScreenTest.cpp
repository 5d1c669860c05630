// Settled screens of the round against golden pictures, with a tolerance
// for small differences of drawing. SHARPEYES_UPDATE_GOLDEN=1 rewrites the
// golden pictures from the current drawing (and skips the comparison).

#include "RoundScreenSupport.h"

#include <cstdlib>
#include <cstdio>

#include "engine/core/Image.h"

namespace {

class GoldenScreenTest : public RoundScreenTest {
protected:
    void startLevel(const std::string& id, long seed) {
        srand48(seed);
        FindScene* scene = FindScene::sceneForLevel(id);
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
    }

    // Share of pixels whose colour differs by more than 48 in some channel.
    static double differingShare(const eng::Image& a, const eng::Image& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                eng::Image::Pixel p = a.pixelAt(x, y), q = b.pixelAt(x, y);
                if (std::abs(p.r - q.r) > 48 || std::abs(p.g - q.g) > 48 || std::abs(p.b - q.b) > 48) ++differing;
            }
        }
        return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
    }

    void expectLooksLike(const std::string& name) {
        eng::Image drawn = backend->captureDesignArea();
        ASSERT_FALSE(drawn.empty());
        std::string golden = std::string(VIEW_ROUND_GOLDEN_DIR) + "/" + name + ".png";
        if (const char* update = std::getenv("SHARPEYES_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            ASSERT_TRUE(drawn.savePNG(golden));
            GTEST_SKIP() << "golden picture rewritten: " << golden;
        }
        eng::Image expected;
        ASSERT_TRUE(expected.initWithFile(golden)) << golden;
        ASSERT_EQ(expected.width(), drawn.width());
        ASSERT_EQ(expected.height(), drawn.height());
        double share = differingShare(expected, drawn);
        if (share > 0.015) {
            std::string kept = ::testing::TempDir() + name + "-drawn.png";
            drawn.savePNG(kept);
            ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ; drawn picture in " << kept;
        }
    }
};

TEST_F(GoldenScreenTest, ARoundInPlay) {
    startLevel("114", 7);
    backend->runFor(7.5);
    expectLooksLike("round-in-play");
}

TEST_F(GoldenScreenTest, TheSecurityBelt) {
    startLevel("150", 3);
    backend->runFor(9.5);
    expectLooksLike("security-belt");
}

}  // namespace
