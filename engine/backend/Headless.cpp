/*
 * Runs the game without a window, for callers that drive it by hand. The constructor gives the
 * shared Director an offscreen renderer, the step methods advance it by fixed amounts of time, and
 * the input methods pass touches, keys and shaking straight to it. Pictures are read back from the
 * same renderer. Nothing moves between calls, so input and steps take effect in the order the
 * caller makes them.
 */
#include "engine/backend/Headless.h"

#include "engine/backend/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {
constexpr double kStep = 1.0 / 60.0;
}

HeadlessBackend::HeadlessBackend(int frameWidth, int frameHeight) {
    std::string error;
    std::unique_ptr<SdlRenderer> r = SdlRenderer::createOffscreen(frameWidth, frameHeight, error);
    // On failure renderer_ stays null and the Director is left untouched; captureDesignArea then
    // returns an empty image and screenshot reports an error.
    if (!r) {
        log("headless: %s", error.c_str());
        return;
    }
    renderer_ = std::move(r);
    Director* d = Director::getInstance();
    d->setFrameSize(frameWidth, frameHeight);
    d->setRenderer(renderer_.get());
}

HeadlessBackend::~HeadlessBackend() {
    Director* d = Director::getInstance();
    // The Director is reset first, while the renderer still exists; renderer_ itself is freed only
    // after this body has ended.
    d->reset();
    // Textures belong to this renderer: drop the cached ones with it.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    // Another backend may have installed its own renderer meanwhile, and that one must stay.
    if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
}

void HeadlessBackend::step(int frames) { stepWith(kStep, frames); }

void HeadlessBackend::stepWith(double dt, int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // A stopped frame loop (background) lets time pass without frames.
        if (d->isAnimating()) d->mainLoop(dt);
        runTime_ += dt;
    }
}

void HeadlessBackend::runFor(double seconds) {
    // Whole frames; the small tolerance keeps 1.0 s at exactly 60 frames.
    int frames = static_cast<int>(seconds * 60.0 + 1e-6);
    step(frames);
}

void HeadlessBackend::touchDown(int id, Vec2 p) {
    Director* d = Director::getInstance();
    // Callers give points in the game's coordinates, and convertToUI turns them into those the
    // Director's touch calls take. Move, release and wheel do the same.
    d->touchDown(id, d->convertToUI(p));
}

void HeadlessBackend::touchMove(int id, Vec2 p) {
    Director* d = Director::getInstance();
    d->touchMove(id, d->convertToUI(p));
}

void HeadlessBackend::touchUp(int id, Vec2 p) {
    Director* d = Director::getInstance();
    d->touchUp(id, d->convertToUI(p));
}

void HeadlessBackend::tap(Vec2 p) {
    touchDown(0, p);
    // One frame passes between press and release, so the game gets to run with the finger down. No
    // frame follows the release; the caller must step again to see what later frames make of it.
    step(1);
    touchUp(0, p);
}

void HeadlessBackend::keyBack() { Director::getInstance()->keyPressed(KeypadKey::Back); }

void HeadlessBackend::keyMenu() { Director::getInstance()->keyPressed(KeypadKey::Menu); }

void HeadlessBackend::wheel(float x, float y, float steps) {
    Director* d = Director::getInstance();
    d->wheelScrolled(d->convertToUI(Vec2(x, y)), steps);
}

void HeadlessBackend::navigationKey(NavigationKey key) { Director::getInstance()->navigationKeyPressed(key); }

void HeadlessBackend::accelerate(double x, double y, double z) { Director::getInstance()->accelerate(x, y, z); }

Image HeadlessBackend::captureDesignArea() const {
    Image image;
    if (!renderer_) return image;
    const PixelRect& area = renderer_->designViewport();
    std::vector<std::uint8_t> pixels;
    // If the read fails the image stays empty, which is how screenshot notices it.
    if (renderer_->readPixels(area, pixels)) image.initWithRawData(pixels.data(), area.w, area.h);
    image.makeOpaque();
    return image;
}

bool HeadlessBackend::screenshot(const std::string& pngPath, std::string& error) const {
    Image image = captureDesignArea();
    if (image.empty()) {
        error = "nothing to capture";
        return false;
    }
    if (!image.savePNG(pngPath)) {
        error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

}  // namespace eng
