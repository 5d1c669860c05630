/*
 * Couples a picture's pixel size with an optional device texture. Each init records the size and
 * then asks the Director's renderer for the device side; with no renderer it still succeeds and
 * gpu_ stays null, so later calls must check both.
 */
#include "engine/core/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Renderer.h"

namespace eng {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (gpu_) {
        // This body runs before gpu_ is destroyed, so the renderer is given a pointer that is
        // still valid.
        if (Renderer* r = Director::getInstance()->getRenderer()) r->forgetTexture(gpu_.get());
    }
}

Texture2D* Texture2D::createWithImage(const Image& image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::initWithImage(const Image& image, bool packed) {
    if (image.empty()) return false;
    width_ = image.width();
    height_ = image.height();
    if (Renderer* r = Director::getInstance()->getRenderer()) {
        gpu_ = packed ? r->createPackedTexture(width_, height_, image.data())
                      : r->createTexture(width_, height_, image.data());
        if (!gpu_) {
            log("texture: the device refused a %dx%d picture", width_, height_);
            return false;
        }
    }
    return true;
}

bool Texture2D::initAsTarget(int pixelWidth, int pixelHeight) {
    // Rejected before the fields are written, so a bad size leaves the texture as it was.
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    width_ = pixelWidth;
    height_ = pixelHeight;
    if (Renderer* r = Director::getInstance()->getRenderer()) {
        gpu_ = r->createTargetTexture(width_, height_);
        if (!gpu_) return false;
    }
    return true;
}

bool Texture2D::updateWithImage(const Image& image) {
    if (image.width() != width_ || image.height() != height_) return false;
    Renderer* r = Director::getInstance()->getRenderer();
    // Without a device texture there is nothing to upload and that counts as success; a device
    // texture without a renderer to update it is a failure.
    if (!gpu_ || !r) return gpu_ == nullptr;
    r->forgetTexture(gpu_.get());
    return r->updateTexture(*gpu_, image.data());
}

void Texture2D::setAntiAliasTexParameters() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (gpu_ && r) r->setTextureSmooth(*gpu_, true);
}

void Texture2D::setAliasTexParameters() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (gpu_ && r) r->setTextureSmooth(*gpu_, false);
}

}  // namespace eng
