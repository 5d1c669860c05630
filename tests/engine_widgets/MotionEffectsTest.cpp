// Particles, the tiled fade, frame animations, nine-slice pictures and
// asynchronous picture loading, on the headless engine's fixed clock.

#include "WidgetTestSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/AsyncImageLoader.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/TiledFade.h"

namespace {

using widgettest::HeadlessFixture;
using widgettest::near;
using Pixel = eng::Image::Pixel;

// Each test builds one widget or loader request, lets the fixed clock run with frames(), and then
// checks node state, reference counts or pixels of a captured screen. Time passes only through
// frames(), so the frame counts below are chosen against durations at 60 frames a second. The
// particle tests share the emitter from sparkle(), the loader tests share LoadWatch as their
// callback target, and the grid test calls a plain function without the fixture. The loader and
// the texture cache are singletons, and each test writes its pictures under names no other test
// writes.
class Effects : public HeadlessFixture {};

eng::ParticleSystemQuad* sparkle() {
    eng::ParticleSystemQuad* ps = eng::ParticleSystemQuad::createWithTotalParticles(200);
    // A fixed seed makes the random spread the same on every run, so the position bounds in the
    // tests can't fail by chance.
    ps->setRandomSeed(7);
    ps->setDuration(eng::ParticleSystem::kDurationInfinity);
    ps->setSpeed(60);
    ps->setSpeedVar(5);
    ps->setAngle(90);
    ps->setAngleVar(360);
    ps->setPosVar(eng::Vec2(10, 10));
    ps->setLife(0.5f);
    ps->setLifeVar(0.05f);
    ps->setStartSize(10);
    ps->setStartSizeVar(10);
    ps->setEndSize(eng::ParticleSystem::kStartSizeEqualToEndSize);
    ps->setStartColor(eng::Color4F{0.7f, 0.7f, 0.7f, 1});
    ps->setEndColor(eng::Color4F{0, 0, 0, 1});
    // 400 particles a second living 0.5 s on average come to about 200 alive, the system's full
    // capacity. The count checks rely on this rate: after half a second there are far more than
    // 100.
    ps->setEmissionRate(200 / 0.5f);
    ps->setBlendAdditive(true);
    return ps;
}

// Lives last at least 0.45 s, or 27 frames, so particles born 20 frames ago are still alive at the
// end. They started near x = 200 and have drifted at most 65 × 0.33 + 10, about 32 points, which
// keeps them below the 250 checked for the free type.
TEST_F(Effects, FreeParticlesLeaveATrailWhenTheEmitterMoves) {
    struct Run {
        eng::ParticleSystem::PositionType type;
        float minX, maxX;
    } runs[] = {{eng::ParticleSystem::PositionType::Free, 0, 0}, {eng::ParticleSystem::PositionType::Grouped, 0, 0}};
    for (auto& run : runs) {
        eng::ParticleSystemQuad* ps = sparkle();
        ps->setPositionType(run.type);
        ps->setPosition(eng::Vec2(100, 240));
        scene->addChild(ps);
        for (int i = 0; i < 30; ++i) {
            // The emitter moves before each frame runs: 30 steps of 10 take it from x = 100 to
            // 400.
            ps->setPosition(ps->getPosition() + eng::Vec2(10, 0));
            frames(1);
        }
        auto points = ps->particleWorldPositions();
        ASSERT_GT(points.size(), 100u);  // no texture: it emits all the same
        // Dereferencing lo and hi needs a non-empty list, which the assertion above guarantees.
        auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                            [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
        run.minX = lo->x;
        run.maxX = hi->x;
        ps->removeFromParent();
    }
    // Free: particles born along the way stay behind the emitter, now at x = 400.
    EXPECT_LT(runs[0].minX, 250);
    EXPECT_GT(runs[0].maxX, 370);
    // Grouped: they all move with it (speed 65 × life 0.55 + spread 10 at most).
    EXPECT_GT(runs[1].minX, 400 - 50);
    // The furthest a grouped particle gets is 65 × 0.55 + 10 = 45.75 points from the emitter, so a
    // margin of 50 holds for all of them.
    EXPECT_LT(runs[1].maxX, 400 + 50);
}

TEST_F(Effects, StoppedSystemEmitsNoMoreAndEmpties) {
    eng::ParticleSystemQuad* ps = sparkle();
    ps->setPosition(eng::Vec2(400, 240));
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    // 20 frames are 0.33 s, less than the shortest life of 0.45 s: about 133 particles are out and
    // none has died yet.
    frames(20);
    ASSERT_GT(ps->getParticleCount(), 0u);
    EXPECT_LE(ps->getParticleCount(), 200u);
    // The system leaves its parent by itself when the last particle dies, and the scene's
    // reference goes with it. This extra reference keeps the pointer valid for the checks after
    // that; the release at the end balances it.
    ps->retain();
    ps->stopSystem();
    unsigned before = ps->getParticleCount();
    frames(1);
    EXPECT_LE(ps->getParticleCount(), before);
    frames(40);  // longer than the longest life
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), nullptr);  // removed itself
    ps->release();
}

// Columns and rows count from the bottom-left tile (0, 0), and the last argument is the progress
// from 0 to 1. The result is the tile's scale: 1 is whole, 0 is gone.
TEST(TiledFadeGrid, TilesGoFromTheTopRightTowardsTheBottomLeft) {
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 10; ++row) {
            EXPECT_FLOAT_EQ(eng::tiledFadeTileScale(col, row, 10, 10, 0), 1);
            EXPECT_FLOAT_EQ(eng::tiledFadeTileScale(col, row, 10, 10, 1), 0);
        }
    EXPECT_FLOAT_EQ(eng::tiledFadeTileScale(9, 9, 10, 10, 0.3f), 0);  // top-right gone first
    EXPECT_FLOAT_EQ(eng::tiledFadeTileScale(0, 0, 10, 10, 0.7f), 1);  // bottom-left last
    // Along a diagonal, a tile is never bigger than the one nearer the bottom-left.
    for (float t : {0.2f, 0.45f, 0.6f, 0.85f})
        for (int k = 0; k < 9; ++k)
            EXPECT_GE(eng::tiledFadeTileScale(k, k, 10, 10, t), eng::tiledFadeTileScale(k + 1, k + 1, 10, 10, t));
}

TEST_F(Effects, TiledFadeEndStatesStayAndTheReverseBringsThePictureBack) {
    eng::Sprite* page = eng::Sprite::create(writeSolid("page.png", 200, 200, {0, 200, 0, 255}));
    ASSERT_NE(page, nullptr);
    page->setPosition(eng::Vec2(400, 240));  // covers 300..500 × 140..340
    scene->addChild(page);
    // Each call captures the screen anew, so the same point can be checked again after more
    // frames. The page's green is 200, well above the threshold of 100.
    auto green = [&](int x, int y) { return screenAt(backend().captureDesignArea(), x, y).g > 100; };

    // The 200-point page is cut into tiles of 20 points. The sampled points (490, 330) and (310,
    // 150) are the centres of tiles (9, 9) and (0, 0), the first and the last to go.
    page->runAction(eng::FadeOutBLTiles::create(1, 10, 10));
    frames(31);  // half way
    EXPECT_FALSE(green(490, 330));  // top-right tiles are gone
    EXPECT_TRUE(green(310, 150));   // bottom-left ones are still there
    frames(40);
    EXPECT_FALSE(green(310, 150));
    EXPECT_FALSE(green(400, 240));
    frames(60);  // the end state stays
    EXPECT_FALSE(green(400, 240));
    EXPECT_EQ(page->numberOfRunningActions(), 0u);

    page->runAction(eng::FadeOutBLTiles::create(1, 10, 10)->reverse());
    frames(31);
    EXPECT_TRUE(green(310, 150));    // bottom-left back first
    EXPECT_FALSE(green(490, 330));
    frames(40);
    EXPECT_TRUE(green(490, 330));
    EXPECT_TRUE(green(400, 240));
    EXPECT_EQ(page->getOpacity(), 255);  // the sprite draws itself again
    // The tile grid is looked up as a tagged child of the page; none may be left over once the
    // reverse has ended.
    EXPECT_EQ(page->getChildByTag(eng::TileGridNode::kTag), nullptr);
}

TEST_F(Effects, FrameAnimationStepsThroughItsFramesAndRestoresWhenAsked) {
    std::string a = writeSolid("a.png", 10, 10, {255, 0, 0, 255});
    std::string b = writeSolid("b.png", 10, 10, {0, 255, 0, 255});
    std::string start = writeSolid("start.png", 10, 10, {0, 0, 255, 255});
    eng::Sprite* sprite = eng::Sprite::create(start);
    scene->addChild(sprite);
    eng::Texture2D* startTexture = sprite->getTexture();
    eng::Animation* animation = eng::Animation::create();
    eng::RefPtr<eng::Animation> keep(animation);  // used again after the first run
    ASSERT_TRUE(animation->addSpriteFrameWithFileName(a));
    ASSERT_TRUE(animation->addSpriteFrameWithFileName(b));
    EXPECT_FALSE(animation->addSpriteFrameWithFileName("none.png"));
    animation->setDelayPerUnit(0.25f);
    animation->setRestoreOriginalFrame(true);
    // Two frames of 0.25 s: the file that failed to load added no frame and no time.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    eng::Texture2D* ta = animation->getFrames()[0]->getTexture();
    eng::Texture2D* tb = animation->getFrames()[1]->getTexture();

    sprite->runAction(eng::Animate::create(animation));
    frames(2);
    EXPECT_EQ(sprite->getTexture(), ta);
    frames(15);  // 0.28 s
    EXPECT_EQ(sprite->getTexture(), tb);
    // 37 frames in all are 0.62 s, past the 0.5 s duration, so the original frame is back.
    frames(20);
    EXPECT_EQ(sprite->getTexture(), startTexture);

    // The setting is changed before the second Animate is created from the same animation.
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(eng::Animate::create(animation));
    frames(40);
    EXPECT_EQ(sprite->getTexture(), tb);  // the last frame stays
}

TEST_F(Effects, NineSliceKeepsItsCornersAndStretchesTheMiddle) {
    // 30 × 30: a red 10-pixel border around a green centre.
    std::string frame = writePicture("frame.png", 30, 30, [](int x, int y) {
        bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
        return border ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255};
    });
    eng::Scale9Sprite* panel = eng::Scale9Sprite::create(frame, eng::Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setPreferredSize(eng::Size(300, 100));
    panel->setPosition(eng::Vec2(400, 240));  // 250..550 × 190..290
    scene->addChild(panel);
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    EXPECT_TRUE(near(screenAt(shot, 255, 195), {255, 0, 0, 255}));  // corner
    EXPECT_TRUE(near(screenAt(shot, 400, 195), {255, 0, 0, 255}));  // bottom edge, 10 high
    // This tells slicing from plain stretching. Scaled as a whole, the 30-pixel picture would grow
    // 3.33 times in height, its border would be 33 points high, and this point, 15 above the
    // bottom edge, would be red.
    EXPECT_TRUE(near(screenAt(shot, 400, 205), {0, 255, 0, 255}));  // centre starts 10 points in
    EXPECT_TRUE(near(screenAt(shot, 545, 240), {255, 0, 0, 255}));  // right edge
    EXPECT_TRUE(near(screenAt(shot, 530, 240), {0, 255, 0, 255}));
}

TEST_F(Effects, RepeatingStripTilesItsPictureAlongItsLength) {
    std::string strip = writePicture("strip.png", 11, 20, [](int, int y) {
        return y < 10 ? Pixel{255, 255, 0, 255} : Pixel{0, 0, 255, 255};
    });
    // 70 points hold three and a half tiles of 20. Laid from the top they start at 170, 150, 130
    // and 110, and the last is cut at 100, so only its yellow top half shows. Laid from the
    // bottom, the points at 105 and 165 would both be blue.
    eng::RepeatingSprite* path = eng::RepeatingSprite::create(strip, eng::Size(11, 70));
    ASSERT_NE(path, nullptr);
    path->setAnchorPoint(eng::Vec2(0.5f, 0));
    path->setPosition(eng::Vec2(400, 100));  // 100..170, tiles from the top
    scene->addChild(path);
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    EXPECT_TRUE(near(screenAt(shot, 400, 165), {255, 255, 0, 255}));  // first tile, top half
    EXPECT_TRUE(near(screenAt(shot, 400, 155), {0, 0, 255, 255}));
    EXPECT_TRUE(near(screenAt(shot, 400, 145), {255, 255, 0, 255}));  // second tile
    EXPECT_TRUE(near(screenAt(shot, 400, 105), {255, 255, 0, 255}));  // a part of the fourth
    EXPECT_TRUE(near(screenAt(shot, 400, 95), {0, 0, 0, 255}));
}

// Records the frame number and the texture of each callback, in order. The textures are plain
// pointers without a reference of their own, and a null entry stands for a picture that couldn't
// be loaded.
class LoadWatch : public eng::Ref {
public:
    explicit LoadWatch(eng::Director* d) : director(d) {}
    void loaded(eng::Ref* texture) {
        frames.push_back(director->getTotalFrames());
        textures.push_back(static_cast<eng::Texture2D*>(texture));
    }
    eng::Director* director;
    std::vector<std::uint64_t> frames;
    std::vector<eng::Texture2D*> textures;
};

TEST_F(Effects, AsyncLoadsCallBackOnePerFrameInOrderAndKeepTheirTargetAlive) {
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(writeSolid("load" + std::to_string(i) + ".png", 64 + i, 32, {10, 20, 30, 255}));
    // The order is now load0, missing, load1, load2. The widths 64, 65 and 66 tell the pictures
    // apart, so entries 2 and 3 must be 65 and 66 wide.
    files.insert(files.begin() + 1, "missing.png");
    auto* watch = new LoadWatch(director);
    for (const auto& f : files)
        eng::AsyncImageLoader::getInstance().addImageAsync(f, watch, callfuncO_selector(LoadWatch::loaded));
    EXPECT_GT(watch->getReferenceCount(), 1u);  // held by the pending requests
    EXPECT_TRUE(watch->textures.empty());         // never called back at once
    frames(6);
    ASSERT_EQ(watch->textures.size(), 4u);
    for (std::size_t i = 1; i < watch->frames.size(); ++i) EXPECT_EQ(watch->frames[i], watch->frames[i - 1] + 1);
    EXPECT_NE(watch->textures[0], nullptr);
    EXPECT_EQ(watch->textures[1], nullptr);  // the missing picture still calls back
    EXPECT_EQ(watch->textures[2]->getPixelsWide(), 65);
    EXPECT_EQ(watch->textures[3]->getPixelsWide(), 66);
    // The cache is keyed by the full path, so the requested name has to be resolved before the
    // lookup.
    EXPECT_EQ(eng::TextureCache::getInstance().textureForKey(eng::FileUtils::getInstance().fullPathForFilename(files[3])),
              watch->textures[3]);
    // Every request has given back its reference, the failed one included; only the test's own is
    // left.
    EXPECT_EQ(watch->getReferenceCount(), 1u);
    EXPECT_EQ(eng::AsyncImageLoader::getInstance().pendingCount(), 0u);
    watch->release();
}

// The director's reset ends a run: what was queued for it neither calls
// back into the next one nor keeps its target.
TEST_F(Effects, TheDirectorsResetDropsTheLoadsStillQueued) {
    const std::string file = writeSolid("queued.png", 40, 20, {10, 20, 30, 255});
    auto* watch = new LoadWatch(director);
    eng::AsyncImageLoader::getInstance().addImageAsync(file, watch, callfuncO_selector(LoadWatch::loaded));
    eng::AsyncImageLoader::getInstance().preload(writeSolid("ahead.png", 40, 20, {10, 20, 30, 255}));
    // Requests with a target and preloads both count as pending. No frame has run since they were
    // queued, so neither has been delivered when the reset comes.
    ASSERT_EQ(eng::AsyncImageLoader::getInstance().pendingCount(), 2u);
    director->reset();
    EXPECT_EQ(eng::AsyncImageLoader::getInstance().pendingCount(), 0u);
    EXPECT_EQ(watch->getReferenceCount(), 1u) << "the target is let go";
    frames(3);
    EXPECT_TRUE(watch->textures.empty());
    watch->release();
}

// Preloads never make a frame wait and call nobody back: each picture is in
// the cache a frame or so after its decoding, asked for once however often.
TEST_F(Effects, PreloadsReachTheCacheWithoutCallBacksAndOnlyOnce) {
    eng::AsyncImageLoader& loader = eng::AsyncImageLoader::getInstance();
    const std::string a = writeSolid("aheadA.png", 30, 30, {10, 20, 30, 255});
    const std::string b = writeSolid("aheadB.png", 31, 30, {10, 20, 30, 255});
    loader.preload(a);
    loader.preload(a);
    loader.preload(b);
    loader.preload("missing.png");
    EXPECT_EQ(loader.pendingCount(), 2u) << "a repeated or missing picture is not asked for";
    // Decoding takes real time, which the fixed clock doesn't supply, so each round sleeps a
    // millisecond before its frame. The limit of 600 rounds turns a loader that never finishes
    // into a failed check below instead of a hang.
    for (int frame = 0; frame < 600 && loader.preloading(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    EXPECT_FALSE(loader.preloading());
    auto& files = eng::FileUtils::getInstance();
    ASSERT_NE(eng::TextureCache::getInstance().textureForKey(files.fullPathForFilename(b)), nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance().textureForKey(files.fullPathForFilename(b))->getPixelsWide(), 31);
    EXPECT_NE(eng::TextureCache::getInstance().textureForKey(files.fullPathForFilename(a)), nullptr);
    loader.preload(a);
    EXPECT_EQ(loader.pendingCount(), 0u) << "a cached picture is not decoded again";
}

}  // namespace
