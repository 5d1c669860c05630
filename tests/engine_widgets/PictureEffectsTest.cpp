// Render targets with the erasing blend (scratch card, spotlight hole) and
// grey pictures, checked pixel by pixel on the headless software renderer.

#include "WidgetTestSupport.h"

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/GrayscaleSprite.h"
#include "engine/widgets/RenderTexture.h"

namespace {

using widgettest::HeadlessFixture;
using widgettest::near;
using Pixel = eng::Image::Pixel;

// The source adds no colour of its own; what is on the canvas is multiplied by one minus the
// source's alpha. An opaque brush texel clears the canvas, a transparent one leaves it alone.
const eng::BlendFunc kErase{eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha};

class RenderTargets : public HeadlessFixture {
protected:
    // An opaque disc of radius r in a (2r × 2r) picture, transparent around it.
    std::string disc(const std::string& name, int r) {
        return writePicture(name, 2 * r, 2 * r, [r](int x, int y) {
            // Distances are measured from pixel centres, hence the half. With r = 12, the corner
            // pixel is at (-11.5, -11.5): 264.5 is more than 144, so it stays transparent.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            return dx * dx + dy * dy <= float(r * r) ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
        });
    }
    // Canvas pixel at a design point of the target (origin lower-left).
    Pixel canvasAt(eng::RenderTexture* rt, int x, int y) { return rt->pixelAt(x, rt->getPixelsHigh() - 1 - y); }
};

TEST_F(RenderTargets, StartsTransparentAndIsShownCentredOnItsPosition) {
    eng::RenderTexture* rt = eng::RenderTexture::create(100, 60);
    ASSERT_NE(rt, nullptr);
    // A tolerance of 0: a new target must be exactly empty, not just nearly so.
    EXPECT_TRUE(near(canvasAt(rt, 50, 30), {0, 0, 0, 0}, 0));
    // Clearing counts as drawing: with nothing between begin and end, the whole canvas still turns
    // green.
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    rt->setPosition(eng::Vec2(400, 240));
    scene->addChild(rt);
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    EXPECT_TRUE(near(screenAt(shot, 400, 240), {0, 255, 0, 255}));
    // Centred on (400, 240), the target covers 350..450 × 210..270. This point is 2 inside the
    // lower-left corner; the two checks after it lie 4 outside the left and upper edges.
    EXPECT_TRUE(near(screenAt(shot, 352, 212), {0, 255, 0, 255}));
    EXPECT_TRUE(near(screenAt(shot, 346, 240), {0, 0, 0, 255}));  // left of the 100-point quad
    EXPECT_TRUE(near(screenAt(shot, 400, 274), {0, 0, 0, 255}));
}

TEST_F(RenderTargets, ScratchBrushErasesTheCoverWhereItIsOpaque) {
    // The card back (red) under a full-window target holding the grey cover.
    auto* back = eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 300, 200);
    // The layer is placed by its lower-left corner and the cover by its centre, yet both fill
    // 250..550 × 44..244.
    back->setPosition(eng::Vec2(250, 44));
    scene->addChild(back);
    // As large as the window and centred in it, so a canvas point and a window point have the same
    // coordinates.
    eng::RenderTexture* surface = eng::RenderTexture::create(800, 480);
    surface->setPosition(eng::Vec2(400, 240));
    scene->addChild(surface);

    eng::Sprite* cover = eng::Sprite::create(writeSolid("cover.png", 300, 200, {120, 120, 120, 255}));
    eng::Sprite* brush = eng::Sprite::create(disc("brush.png", 12));
    ASSERT_TRUE(cover && brush);
    // Neither sprite gets a parent, so the test keeps its own reference to each until the releases
    // at the end.
    cover->retain();
    brush->retain();
    cover->setPosition(eng::Vec2(400, 144));
    surface->begin();
    surface->drawNode(cover);
    surface->end();
    brush->setBlendFunc(kErase);
    // Two dabs of radius 12 erase 348..372 and 388..412 along the row, and leave the cover between
    // them.
    for (int x : {360, 400}) {
        brush->setPosition(eng::Vec2(float(x), 144));
        // Plain begin keeps what the canvas holds. A clearing begin would wipe the cover and the
        // previous dab.
        surface->begin();
        surface->drawNode(brush);
        surface->end();
    }
    // The brush's own blend is kept for next time.
    EXPECT_EQ(brush->getBlendFunc(), kErase);

    EXPECT_TRUE(near(canvasAt(surface, 400, 144), {0, 0, 0, 0}));
    // Six points above the first dab's centre, which shows that the second pass did not bring the
    // cover back.
    EXPECT_TRUE(near(canvasAt(surface, 360, 150), {0, 0, 0, 0}));
    EXPECT_TRUE(near(canvasAt(surface, 440, 144), {120, 120, 120, 255}));  // beyond the brush
    EXPECT_TRUE(near(canvasAt(surface, 400, 170), {120, 120, 120, 255}));  // above it
    EXPECT_TRUE(near(canvasAt(surface, 100, 400), {0, 0, 0, 0}));          // never covered

    frames(1);
    eng::Image shot = backend().captureDesignArea();
    // Erasing lowers the canvas's alpha instead of painting black, so the red layer below appears.
    EXPECT_TRUE(near(screenAt(shot, 400, 144), {255, 0, 0, 255}));  // the back shows through
    EXPECT_TRUE(near(screenAt(shot, 440, 144), {120, 120, 120, 255}));
    cover->release();
    brush->release();
}

TEST_F(RenderTargets, SpotlightRingPunchesAHoleIntoTheDarkOverlay) {
    auto* white = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255));
    scene->addChild(white);
    eng::RenderTexture* overlay = eng::RenderTexture::create(800, 480);
    overlay->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    overlay->setPosition(eng::Vec2(400, 240));
    scene->addChild(overlay);

    auto* dark = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200));
    eng::Sprite* ring = eng::Sprite::create(disc("ring.png", 30));
    ASSERT_TRUE(dark && ring);
    dark->retain();
    ring->retain();
    // Drawn on an empty canvas, this blend leaves black with the layer's own alpha of 200, the
    // value the checks below look for.
    dark->setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    ring->setBlendFunc(kErase);
    ring->setPosition(eng::Vec2(300, 200));
    overlay->begin();
    // The overlay has to be drawn before the ring; in the other order the ring would find nothing
    // to erase and the dark would cover the hole.
    overlay->drawNode(dark);
    overlay->drawNode(ring);
    overlay->end();

    EXPECT_TRUE(near(canvasAt(overlay, 300, 200), {0, 0, 0, 0}));
    // 25 points up is still inside the radius of 30; the next check, at 40, is outside.
    EXPECT_TRUE(near(canvasAt(overlay, 300, 225), {0, 0, 0, 0}));
    EXPECT_TRUE(near(canvasAt(overlay, 300, 240), {0, 0, 0, 200}));
    EXPECT_TRUE(near(canvasAt(overlay, 700, 400), {0, 0, 0, 200}));
    // Inside the ring's square but outside its disc: the dark stays, whatever
    // was drawn there before the ring.
    EXPECT_TRUE(near(canvasAt(overlay, 326, 226), {0, 0, 0, 200}));
    // The offset (-26, -26) gives 676 + 676 = 1352, more than 30² = 900, so it is outside the disc
    // though inside the square picture.
    EXPECT_TRUE(near(canvasAt(overlay, 274, 174), {0, 0, 0, 200}));

    frames(1);
    eng::Image shot = backend().captureDesignArea();
    EXPECT_TRUE(near(screenAt(shot, 300, 200), {255, 255, 255, 255}));
    // Black at alpha 200 lets 55/255 of the white through: 255 × 55 / 255 = 55. The wider
    // tolerance allows for rounding on the way.
    EXPECT_TRUE(near(screenAt(shot, 700, 400), {55, 55, 55, 255}, 3));
    dark->release();
    ring->release();
}

TEST(RenderTextureBlend, CombinesPremultipliedSourcesByTheBlendRules) {
    // The canvas holds straight colour while the source is premultiplied, so the two sets of
    // numbers are not comparable as they stand. Red 100 at alpha 100 is full red, and is stored on
    // an empty canvas as 100 / 100 × 255 = 255.
    struct Case {
        const char* name;
        eng::BlendFunc blend;
        Pixel canvas;
        std::uint8_t src[4];  // premultiplied
        Pixel expected;
    } cases[] = {
        {"over, half red on blue", eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, {0, 0, 255, 255}, {128, 0, 0, 128},
         {128, 0, 127, 255}},
        {"over onto nothing keeps straight colour", eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, {0, 0, 0, 0},
         {100, 0, 0, 100}, {255, 0, 0, 100}},
        {"erase by half", kErase, {50, 60, 70, 200}, {128, 128, 128, 128}, {50, 60, 70, 100}},
        {"erase fully", kErase, {50, 60, 70, 200}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {"additive", eng::BlendFunc::ADDITIVE, {100, 100, 100, 255}, {100, 200, 0, 255}, {200, 255, 100, 255}},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, so no result leaks into the next. Erasing by half gives 200
        // × 127 / 255 ≈ 100 in alpha and keeps the colour; adding 100 and 200 stops at 255.
        eng::Image canvas(1, 1);
        canvas.setPixel(0, 0, c.canvas);
        eng::RenderTexture::compose(canvas, 0, 0, c.src, 1, 1, c.blend);
        EXPECT_TRUE(near(canvas.pixelAt(0, 0), c.expected, 1)) << c.name;
    }
}

class GreyPictures : public HeadlessFixture {};

TEST_F(GreyPictures, GreyCopyIsAFifthOfTheLumaWithAlphaKept) {
    eng::Image source(4, 1);
    source.setPixel(0, 0, {255, 255, 255, 255});
    source.setPixel(1, 0, {200, 100, 50, 255});
    source.setPixel(2, 0, {255, 0, 0, 128});
    source.setPixel(3, 0, {90, 90, 90, 0});
    eng::Image grey = eng::GrayscaleSprite::greyCopy(source);
    EXPECT_TRUE(near(grey.pixelAt(0, 0), {51, 51, 51, 255}, 0));
    // 0.2 × (0.299 × 200 + 0.587 × 100 + 0.114 × 50) = 24.88
    EXPECT_TRUE(near(grey.pixelAt(1, 0), {25, 25, 25, 255}, 0));
    // 0.2 × 0.299 × 255 = 15.2. The alpha of 128 takes no part in the sum and is passed on as it
    // was.
    EXPECT_TRUE(near(grey.pixelAt(2, 0), {15, 15, 15, 128}, 0));
    // Only the alpha is checked, since the colour of a fully transparent pixel cannot be seen.
    EXPECT_EQ(grey.pixelAt(3, 0).a, 0);
}

TEST_F(GreyPictures, DrawnGreyWhateverTheNodesColourAndOpacity) {
    std::string file = writePicture("item.png", 40, 40, [](int x, int) {
        return x < 20 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
    eng::GrayscaleSprite* grey = eng::GrayscaleSprite::create(file);
    ASSERT_NE(grey, nullptr);
    // A red tint and a low opacity, either of which would change the result below if the drawing
    // used them.
    grey->setColor(eng::Color3B(255, 0, 0));
    grey->setOpacity(60);
    grey->setPosition(eng::Vec2(400, 240));
    // The backdrop is blue: a transparent texel lets it through, while one drawn as black would
    // hide it. It is added first so that the picture lies on top.
    auto* white = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255));
    scene->addChild(white);
    scene->addChild(grey);
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    // The picture covers 380..420, so x = 390 is in its white half: 0.2 × 255 = 51, fully opaque.
    EXPECT_TRUE(near(screenAt(shot, 390, 240), {51, 51, 51, 255}));
    EXPECT_TRUE(near(screenAt(shot, 410, 240), {0, 0, 255, 255}));  // transparent texels stay transparent

    EXPECT_EQ(eng::GrayscaleSprite::create("no/such.png"), nullptr);
}

}  // namespace
