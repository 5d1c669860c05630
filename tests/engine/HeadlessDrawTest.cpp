// Drawing headless: a rotated sprite on a colour layer checked pixel by
// pixel, blending, the letterbox, drawing into a texture, batching.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "engine/backend/Headless.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

using namespace eng;

namespace {

// Allowed difference per colour channel, in steps of 0 to 255, to absorb rounding in sampling and
// blending.
constexpr int kTolerance = 6;

::testing::AssertionResult near(const Image& shot, int x, int designY, Image::Pixel want) {
    // Screenshot rows run top to bottom; design y runs upwards.
    Image::Pixel got = shot.pixelAt(x, shot.height() - 1 - designY);
    auto close = [](int a, int b) { return std::abs(a - b) <= kTolerance; };
    // Alpha is not compared, so the alpha given in an expected pixel has no effect on the result.
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
    // The channels are cast to int because a stream would print 8-bit values as characters.
    return ::testing::AssertionFailure() << "at design (" << x << ", " << designY << ") got (" << int(got.r) << ", "
                                         << int(got.g) << ", " << int(got.b) << ") want (" << int(want.r) << ", "
                                         << int(want.g) << ", " << int(want.b) << ")";
}

// 40 x 20: the left half red, the right half blue.
Texture2D* twoColourPicture() {
    Image image(40, 20);
    for (int y = 0; y < 20; ++y) {
        // The colours meet between columns 19 and 20, the middle of the picture. A sprite turns
        // about that point, so the seam stays at its position under any rotation.
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? Image::Pixel{255, 0, 0, 255} : Image::Pixel{0, 0, 255, 255});
    }
    return Texture2D::createWithImage(image);
}

class HeadlessDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is reset before the new backend is built, so no scene from an earlier test
        // is left when drawing starts. The scene is run last, once there is a backend to draw it.
        Director::getInstance()->reset();
        backend = std::make_unique<HeadlessBackend>(800, 480);
        ASSERT_TRUE(backend->ok());
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { backend.reset(); }
    std::unique_ptr<HeadlessBackend> backend;
    // Borrowed: the director keeps the scene alive after runWithScene.
    Scene* scene = nullptr;
};

TEST_F(HeadlessDrawTest, RotatedSpriteOnAColourLayer) {
    // Added before the sprite at the same depth, so it is drawn underneath.
    scene->addChild(LayerColor::create(Color4B(0, 160, 0, 255)));
    Sprite* s = Sprite::createWithTexture(twoColourPicture());
    ASSERT_NE(s, nullptr);
    s->setPosition(400, 240);
    s->setRotation(90);  // clockwise: the picture's right half now points down
    scene->addChild(s);
    backend->step(1);
    Image shot = backend->captureDesignArea();
    ASSERT_EQ(shot.width(), 800);
    ASSERT_EQ(shot.height(), 480);

    const Image::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 160, 0, 255};
    // Turned by 90 degrees the sprite covers x 390 to 410 and y 220 to 260, red above 240 and blue
    // below. Design y 255 is screenshot row 480 - 1 - 255 = 224.
    EXPECT_TRUE(near(shot, 400, 255, red));
    EXPECT_TRUE(near(shot, 395, 225, blue));
    EXPECT_TRUE(near(shot, 405, 258, red));
    EXPECT_TRUE(near(shot, 405, 222, blue));
    // x 415 would lie inside the unturned sprite, which spans 380 to 420, so green here proves
    // that the turn took place.
    EXPECT_TRUE(near(shot, 415, 240, green));   // the sprite is only 20 wide now
    EXPECT_TRUE(near(shot, 400, 265, green));   // and 40 high
    EXPECT_TRUE(near(shot, 10, 10, green));

    // A quarter turn further (180°): red on the right, blue on the left.
    s->setRotation(180);
    backend->step(1);
    shot = backend->captureDesignArea();
    // At 180 degrees the sprite spans x 380 to 420 and y 230 to 250, which also makes y 255
    // background again.
    EXPECT_TRUE(near(shot, 410, 240, red));
    EXPECT_TRUE(near(shot, 390, 240, blue));
    EXPECT_TRUE(near(shot, 400, 255, green));
}

TEST_F(HeadlessDrawTest, OpacityTintAndAdditiveBlending) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)));
    // A white picture times a tint gives the tint itself, so the expected colours follow from the
    // sprite settings alone.
    Image white(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) white.setPixel(x, y, {255, 255, 255, 255});
    }
    Sprite* half = Sprite::createWithTexture(Texture2D::createWithImage(white));
    half->setPosition(100, 100);
    half->setOpacity(128);
    scene->addChild(half);
    // The three sprites share one texture. Opacity, colour and blending belong to each sprite and
    // must not leak into its neighbours.
    Sprite* tinted = Sprite::createWithTexture(half->getTexture());
    tinted->setPosition(200, 100);
    tinted->setColor(Color3B(255, 0, 0));
    scene->addChild(tinted);
    Sprite* added = Sprite::createWithTexture(half->getTexture());
    added->setPosition(300, 100);
    added->setColor(Color3B(100, 0, 0));
    added->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(added);
    backend->step(1);
    Image shot = backend->captureDesignArea();
    // Red and green are 255 * 128/255 = 128; blue is 128 + 200 * 127/255, about 227.
    EXPECT_TRUE(near(shot, 100, 100, {128, 128, 227, 255}));  // half white over blue
    EXPECT_TRUE(near(shot, 200, 100, {255, 0, 0, 255}));
    // Additive blending keeps what is below: the tint brings 100 red and no blue, and the layer's
    // 200 blue remains.
    EXPECT_TRUE(near(shot, 300, 100, {100, 0, 200, 255}));
}

TEST_F(HeadlessDrawTest, ScreenshotsAreOpaqueUnderTranslucentLayers) {
    // Blending leaves the frame buffer's alpha a little short of full; a
    // picture of the screen must not carry that into the PNG.
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 200)));
    Image dark(800, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) dark.setPixel(x, y, {0, 0, 0, 120});
    }
    Sprite* veil = Sprite::createWithTexture(Texture2D::createWithImage(dark));
    veil->setPosition(400, 240);
    scene->addChild(veil);
    backend->step(1);
    Image shot = backend->captureDesignArea();
    // These are screenshot coordinates, not design ones. Every pixel should have the same colour,
    // so the direction of the rows does not matter.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{400, 240}, std::pair{799, 479}}) {
        EXPECT_EQ(shot.pixelAt(x, y).a, 255) << x << "," << y;
        EXPECT_NEAR(shot.pixelAt(x, y).r, 29, 3);  // 255 * 55/255 * 135/255
    }
}

TEST_F(HeadlessDrawTest, LetterboxBarsStayBlackAndShotsCoverTheDesignArea) {
    // Replaces the 800 x 480 backend from SetUp with a wider one, in the same order: the old
    // backend goes, the director is reset, then the new backend and its scene are made.
    backend.reset();
    Director::getInstance()->reset();
    // The design area fits the height at scale 1, so 1000 - 800 leaves 200 pixels, a bar of 100 on
    // each side.
    backend = std::make_unique<HeadlessBackend>(1000, 480);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(LayerColor::create(Color4B(250, 250, 0, 255)));
    Sprite* off = Sprite::createWithTexture(twoColourPicture());
    // The sprite spans x -25 to 15 with its seam at -5, so the blue half is what shows at design x
    // 0.
    off->setPosition(-5, 240);  // hangs over the left edge of the design area
    scene->addChild(off);
    backend->step(1);
    Image design = backend->captureDesignArea();
    EXPECT_EQ(design.width(), 800);
    EXPECT_TRUE(near(design, 0, 240, {0, 0, 255, 255}));
    EXPECT_TRUE(near(design, 799, 240, {250, 250, 0, 255}));

    std::vector<std::uint8_t> frame;
    // Reads the whole window, bars included, where captureDesignArea returns only the 800 pixels
    // in the middle.
    ASSERT_TRUE(backend->renderer()->readPixels(PixelRect{0, 0, 1000, 480}, frame));
    // Picks the first of the four bytes of a pixel, its red channel: 250 on the layer and 0 on a
    // black bar.
    auto at = [&](int x, int y) { return frame[(static_cast<std::size_t>(y) * 1000 + x) * 4]; };
    EXPECT_EQ(at(50, 240), 0);    // left bar, even where the sprite overhangs
    EXPECT_EQ(at(95, 240), 0);
    EXPECT_EQ(at(950, 240), 0);   // right bar
    // Window x 500 is design x 400, since the left bar takes the first 100 columns.
    EXPECT_EQ(at(500, 240), 250);
}

TEST_F(HeadlessDrawTest, DrawingIntoATextureKeepsItUpright) {
    auto* target = new Texture2D();
    ASSERT_TRUE(target->initAsTarget(100, 50));
    target->autorelease();
    Renderer* r = backend->renderer();
    // Everything drawn up to endTarget goes into the texture, in its own 100 x 50 space with y
    // running upwards. The pair must be closed before the frame is stepped.
    r->beginTarget(*target->gpu(), Size(100, 50));
    // Cleared to transparent, so the black layer shows through wherever the strip is not drawn.
    r->clear(Color4B(0, 0, 0, 0));
    r->drawSolidRect(Rect(0, 0, 100, 10), AffineTransform::identity(), Color4B(255, 0, 0, 255));  // bottom strip
    r->endTarget();
    Sprite* s = Sprite::createWithTexture(target);
    s->setPosition(400, 240);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    scene->addChild(s);
    backend->step(1);
    Image shot = backend->captureDesignArea();
    // The sprite covers y 215 to 265 with the strip at 215 to 225. Had the texture been flipped,
    // the strip would lie at 255 to 265 and the check at y 260 would find red.
    EXPECT_TRUE(near(shot, 400, 220, {255, 0, 0, 255}));  // the strip stays at the bottom
    EXPECT_TRUE(near(shot, 400, 260, {0, 0, 0, 255}));
}

TEST_F(HeadlessDrawTest, SpritesOfOneTextureShareOneBatch) {
    Texture2D* t = twoColourPicture();
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        // Lays the sprites out 40 to a row, 20 apart: i = 299 lands at x 380, y 280. Each has its
        // own rotation, so sharing a batch cannot depend on sharing a transform.
        s->setPosition(static_cast<float>(i % 40 * 20), static_cast<float>(i / 40 * 40));
        s->setRotation(static_cast<float>(i));
        scene->addChild(s);
    }
    // Drops the counts gathered so far, so that the figure below belongs to this one frame.
    backend->renderer()->resetStats();
    backend->step(1);
    EXPECT_EQ(backend->renderer()->batchesSubmitted(), 1);
}

TEST_F(HeadlessDrawTest, ATextureKeptFromAnEarlierRendererIsSkippedNotUsed) {
    Texture2D* kept = twoColourPicture();
    // Holds a reference of the test's own, so the texture outlives the renderer it was made with
    // and any pool drained meanwhile.
    kept->retain();
    backend.reset();  // its renderer goes; the texture stays alive
    Director::getInstance()->reset();
    backend = std::make_unique<HeadlessBackend>(800, 480);
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Sprite* s = Sprite::createWithTexture(kept);
    s->setPosition(400, 240);
    scene->addChild(s);
    // Log output is swallowed for this one frame, and the earlier sink is put back straight after
    // it.
    auto previous = setLogSink([](const std::string&) {});
    backend->step(1);
    setLogSink(previous);
    Image shot = backend->captureDesignArea();
    // Only the black layer shows: the stale texture draws nothing, and the rest of the frame is
    // still drawn.
    EXPECT_TRUE(near(shot, 400, 240, {0, 0, 0, 255}));
    kept->release();
}

TEST_F(HeadlessDrawTest, ScreenshotWritesAReadablePng) {
    enginetest::TempDir dir;
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    backend->step(1);
    std::string error;
    ASSERT_TRUE(backend->screenshot(dir.file("shot.png"), error)) << error;
    Image back;
    // Reads the file back through the engine's own loader, so size and colour are checked after a
    // full trip through PNG.
    ASSERT_TRUE(back.initWithFile(dir.file("shot.png")));
    EXPECT_EQ(back.width(), 800);
    EXPECT_TRUE(near(back, 5, 5, {10, 20, 30, 255}));
    // A directory that does not exist makes the call return false and leave a message in error.
    EXPECT_FALSE(backend->screenshot(dir.file("no/such/dir/shot.png"), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
