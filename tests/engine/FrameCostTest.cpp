// What a frame costs: cached pictures packed onto shared pages draw the same
// picture in fewer calls, and a frame that would draw what the screen
// already shows is not sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Headless.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureAtlas.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/RenderTexture.h"

using namespace eng;

namespace {

// A picture with a hard edge, soft alpha and a pattern, so a wrong texel,
// a neighbour's pixel or a blending difference shows.
Image patterned(int w, int h, std::uint8_t tone) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto a = static_cast<std::uint8_t>(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 255 : 120 + (x * 7 + y) % 120);
            image.setPixel(x, y, Image::Pixel{tone, static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), a});
        }
    }
    return image;
}

bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() && a.pixels() == b.pixels();
}

class FrameCostTest : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override { backend.reset(); }
    void start(bool packing) {
        backend.reset();
        Director::getInstance()->reset();
        backend = std::make_unique<HeadlessBackend>(800, 480);
        ASSERT_TRUE(backend->ok());
        backend->renderer()->setPacking(packing);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    Renderer& renderer() { return *backend->renderer(); }
    std::uint64_t presented() const { return Director::getInstance()->getPresentedFrames(); }

    // Sprites of two cached pictures, alternating in z and overlapping,
    // turned, scaled and tinted; plus a colour layer between them.
    Image drawInterleaved() {
        Texture2D* first = TextureCache::getInstance().addImage(patterned(37, 23, 250), "test/first");
        Texture2D* second = TextureCache::getInstance().addImage(patterned(29, 41, 20), "test/second");
        scene->addChild(LayerColor::create(Color4B(40, 60, 80, 255)), -1);
        for (int i = 0; i < 24; ++i) {
            Sprite* s = Sprite::createWithTexture(i % 2 ? second : first);
            s->setPosition(Vec2(100.0f + static_cast<float>(i) * 23, 200.0f + static_cast<float>(i % 5) * 11));
            if (i % 3 == 1) s->setRotation(static_cast<float>(i * 13));
            if (i % 4 == 2) s->setScale(1.5f);
            if (i % 5 == 3) s->setColor(Color3B(200, 120, 255));
            s->setOpacity(static_cast<std::uint8_t>(150 + i * 4));
            scene->addChild(s, i % 2 ? 24 - i : i);
            if (i == 11) scene->addChild(LayerColor::create(Color4B(255, 255, 255, 60), 120, 80), 7);
        }
        renderer().resetStats();
        backend->step(1);
        batches = renderer().batchesSubmitted();
        return backend->captureDesignArea();
    }
    std::unique_ptr<HeadlessBackend> backend;
    Scene* scene = nullptr;
    int batches = 0;
};

TEST_F(FrameCostTest, PackedPicturesDrawTheSamePictureInFewerCalls) {
    Image packed = drawInterleaved();
    int packedBatches = batches;
    start(false);
    Image own = drawInterleaved();
    EXPECT_TRUE(samePixels(packed, own)) << "the drawing order or the sampling changed with packing";
    // Two clears, the layers and one batch per run of one texture: the
    // interleaved sprites no longer split into one call each.
    EXPECT_LT(packedBatches, batches);
    EXPECT_LE(packedBatches, 6);
    EXPECT_GE(batches, 24);
}

TEST_F(FrameCostTest, APackedPictureChangedInPlaceShowsItsNewPixels) {
    Image red(10, 10), green(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            red.setPixel(x, y, Image::Pixel{255, 0, 0, 255});
            green.setPixel(x, y, Image::Pixel{0, 255, 0, 255});
        }
    }
    Texture2D* t = TextureCache::getInstance().addImage(red, "test/changing");
    ASSERT_TRUE(t->gpu()->isPacked());
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(Vec2(400, 240));
    scene->addChild(s);
    backend->step(1);
    EXPECT_EQ(backend->captureDesignArea().pixelAt(400, 240).r, 255);
    ASSERT_TRUE(t->updateWithImage(green));
    std::uint64_t before = presented();
    backend->step(1);  // the scene itself did not change, the texture did
    EXPECT_EQ(presented(), before + 1);
    Image::Pixel p = backend->captureDesignArea().pixelAt(400, 240);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
}

TEST_F(FrameCostTest, APackedPictureSetSharpLeavesItsPageAndKeepsItsPixels) {
    // Two pixels, black and white, drawn 40 times larger: smooth sampling
    // blends them in the middle, sharp sampling keeps a hard edge.
    Image pair(2, 1);
    pair.setPixel(0, 0, Image::Pixel{0, 0, 0, 255});
    pair.setPixel(1, 0, Image::Pixel{255, 255, 255, 255});
    Texture2D* t = TextureCache::getInstance().addImage(pair, "test/pair");
    GpuTexture* page = t->gpu()->device();
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(Vec2(400, 240));
    s->setScale(40);
    scene->addChild(s);
    auto midTones = [&] {
        Image shot = backend->captureDesignArea();
        int n = 0;
        for (int x = 360; x < 440; ++x) {
            std::uint8_t v = shot.pixelAt(x, 239).r;
            n += v > 20 && v < 235;
        }
        return n;
    };
    backend->step(1);
    EXPECT_GT(midTones(), 4);
    t->setAliasTexParameters();
    EXPECT_NE(t->gpu()->device(), page);
    backend->step(1);
    EXPECT_EQ(midTones(), 0);
    Image shot = backend->captureDesignArea();
    EXPECT_EQ(shot.pixelAt(370, 239).r, 0);
    EXPECT_EQ(shot.pixelAt(430, 239).r, 255);
    // It still takes new pixels.
    Image swapped(2, 1);
    swapped.setPixel(0, 0, Image::Pixel{255, 255, 255, 255});
    swapped.setPixel(1, 0, Image::Pixel{0, 0, 0, 255});
    ASSERT_TRUE(t->updateWithImage(swapped));
    backend->step(1);
    shot = backend->captureDesignArea();
    EXPECT_EQ(shot.pixelAt(370, 239).r, 255);
    EXPECT_EQ(shot.pixelAt(430, 239).r, 0);
}

TEST_F(FrameCostTest, PagesGiveTheirMemoryBackWhenTheirPicturesGo) {
    const std::int64_t empty = renderer().textureMemory().bytes;
    Texture2D* t = TextureCache::getInstance().addImage(patterned(16, 16, 90), "test/brief");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(renderer().atlasPages(), 1);
    EXPECT_GT(renderer().textureMemory().bytes, empty);
    TextureCache::getInstance().removeTexture(t);
    backend->step(1);
    EXPECT_EQ(renderer().atlasPages(), 0);
    EXPECT_EQ(renderer().textureMemory().bytes, empty);
}

TEST(ShelfPackerTest, PlacesWithoutOverlapAndReusesFreedSpace) {
    ShelfPacker packer(100);
    ShelfPacker::Slot a = packer.allocate(60, 30), b = packer.allocate(40, 30), c = packer.allocate(50, 50);
    ASSERT_GE(a.shelf, 0);
    ASSERT_GE(b.shelf, 0);
    ASSERT_GE(c.shelf, 0);
    auto overlap = [](const ShelfPacker::Slot& p, const ShelfPacker::Slot& q) {
        return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
    };
    EXPECT_FALSE(overlap(a, b));
    EXPECT_FALSE(overlap(a, c));
    EXPECT_FALSE(overlap(b, c));
    EXPECT_LT(packer.allocate(60, 30).shelf, 0);  // the sheet is full there
    EXPECT_LT(packer.allocate(101, 1).shelf, 0);
    packer.release(a);
    packer.release(b);
    ShelfPacker::Slot d = packer.allocate(100, 30);  // the freed spans merged
    EXPECT_GE(d.shelf, 0);
    EXPECT_EQ(d.y, a.y);
    packer.release(c);
    packer.release(d);
    EXPECT_TRUE(packer.empty());
    EXPECT_GE(packer.allocate(100, 100).shelf, 0);  // empty rows gave their height back
}

// ---- frames that change nothing ----------------------------------------------

class Button : public Layer {
public:
    static Button* create() {
        auto* b = new Button();
        b->init();
        b->autorelease();
        return b;
    }
    bool touchBegan(Touch*) override {
        ++taps;
        return true;
    }
    int taps = 0;
};

TEST_F(FrameCostTest, AnIdleScenePresentsNothingUntilATapOrAnActionChangesIt) {
    Sprite* picture = Sprite::createWithTexture(TextureCache::getInstance().addImage(patterned(30, 30, 120), "test/idle"));
    picture->setPosition(Vec2(300, 200));
    scene->addChild(picture);
    Button* button = Button::create();
    scene->addChild(button);
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(button, 0, true);
    backend->step(1);
    Image first = backend->captureDesignArea();
    std::uint64_t before = presented();
    backend->step(30);
    EXPECT_EQ(presented(), before) << "an unchanged scene was drawn again";
    EXPECT_TRUE(samePixels(backend->captureDesignArea(), first)) << "the screen lost its picture while idle";

    // A tap that moves the picture draws at once, then the scene is idle again.
    backend->touchDown(0, Vec2(100, 100));
    picture->setPosition(Vec2(310, 200));
    backend->step(1);
    EXPECT_EQ(button->taps, 1);
    EXPECT_EQ(presented(), before + 1);
    backend->touchUp(0, Vec2(100, 100));
    backend->step(10);
    EXPECT_EQ(presented(), before + 1);

    // An action draws every frame it moves something, and no longer.
    picture->runAction(MoveBy::create(0.25f, Vec2(40, 0)));
    before = presented();
    backend->step(30);
    std::uint64_t moving = presented() - before;
    EXPECT_GE(moving, 14u);
    EXPECT_LE(moving, 16u);
    // A timer that changes nothing on screen costs no frame.
    before = presented();
    picture->runAction(DelayTime::create(0.2f));
    backend->step(20);
    EXPECT_EQ(presented(), before);
}

TEST_F(FrameCostTest, FramesThatDrawIntoATargetAreAlwaysSent) {
    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(Vec2(400, 240));
    scene->addChild(canvas);
    backend->step(2);
    std::uint64_t before = presented();
    LayerColor* stroke = LayerColor::create(Color4B(255, 0, 0, 255), 8, 8);
    stroke->retain();
    canvas->begin();
    canvas->drawNode(stroke);  // changes the picture's pixels, not the scene
    canvas->end();
    backend->step(1);
    EXPECT_EQ(presented(), before + 1);
    stroke->release();
    Image shot = backend->captureDesignArea();
    // The stroke sits in the canvas's lower-left corner (design 368..376, 208..216).
    EXPECT_EQ(shot.pixelAt(372, 479 - 212).r, 255);
    EXPECT_EQ(shot.pixelAt(400, 479 - 240).r, 0);
}

TEST_F(FrameCostTest, EveryFrameIsSentWhenSkippingIsOff) {
    renderer().setSkipUnchangedFrames(false);
    scene->addChild(LayerColor::create(Color4B(1, 2, 3, 255)));
    std::uint64_t before = presented();
    backend->step(5);
    EXPECT_EQ(presented(), before + 5);
}

}  // namespace
