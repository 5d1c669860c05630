// Settled screens of the round against golden pictures, with a tolerance
// for small differences of drawing. How each picture is made, and how to
// make them again, is in golden/README.md. SHARPEYES_UPDATE_GOLDEN=1
// rewrites the pictures that differ from the current drawing, says which,
// and skips the comparison. A failing comparison leaves the drawn picture
// and a difference picture (differing pixels in red over a faded copy) in
// the test's temp folder.

#include "RoundScreenSupport.h"

#include <cstdio>
#include <cstdlib>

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

    static bool differs(const eng::Image::Pixel& p, const eng::Image::Pixel& q) {
        return std::abs(p.r - q.r) > 48 || std::abs(p.g - q.g) > 48 || std::abs(p.b - q.b) > 48;
    }

    // Share of pixels whose colour differs by more than 48 in some channel.
    static double differingShare(const eng::Image& a, const eng::Image& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) differing += differs(a.pixelAt(x, y), b.pixelAt(x, y)) ? 1 : 0;
        }
        return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
    }

    // The drawn picture faded, with the pixels that differ in red.
    static eng::Image differencePicture(const eng::Image& expected, const eng::Image& drawn) {
        eng::Image out(drawn.width(), drawn.height());
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                eng::Image::Pixel p = drawn.pixelAt(x, y);
                if (differs(expected.pixelAt(x, y), p)) {
                    out.setPixel(x, y, {255, 0, 0, 255});
                } else {
                    auto fade = [](int c) { return static_cast<std::uint8_t>(160 + c * 95 / 255); };
                    out.setPixel(x, y, {fade(p.r), fade(p.g), fade(p.b), 255});
                }
            }
        }
        return out;
    }

    void expectLooksLike(const std::string& name) {
        eng::Image drawn = backend->captureDesignArea();
        ASSERT_FALSE(drawn.empty());
        std::string golden = std::string(VIEW_ROUND_GOLDEN_DIR) + "/" + name + ".png";
        eng::Image expected;
        bool haveGolden = expected.initWithFile(golden) && expected.width() == drawn.width() &&
                          expected.height() == drawn.height();
        if (const char* update = std::getenv("SHARPEYES_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            if (haveGolden && differingShare(expected, drawn) == 0) {
                GTEST_SKIP() << "golden picture unchanged: " << golden;
            }
            ASSERT_TRUE(drawn.savePNG(golden)) << golden;
            GTEST_SKIP() << "golden picture rewritten: " << golden;
        }
        ASSERT_TRUE(haveGolden) << "no golden picture of the drawn size: " << golden;
        double share = differingShare(expected, drawn);
        RecordProperty("differing_percent", std::to_string(share * 100));
        if (share > 0.015) {
            std::string kept = ::testing::TempDir() + name + "-drawn.png";
            std::string difference = ::testing::TempDir() + name + "-difference.png";
            drawn.savePNG(kept);
            differencePicture(expected, drawn).savePNG(difference);
            ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ; drawn picture in " << kept
                          << ", the differing pixels in red in " << difference;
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
