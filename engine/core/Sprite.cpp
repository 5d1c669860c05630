/*
 * Draws a rectangle of a texture as one quad, with optional flips, quarter-turn storage and
 * trimmed borders. The init and setter methods settle the texture, rect_, rectRotated_, offset_
 * and content size; draw() derives corners and texture coordinates from these on each call, so
 * nothing needs refreshing after a change. The sprite holds one reference to its texture, swapped
 * in setTexture() and dropped in the destructor.
 */
#include "engine/core/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {
// Shared by the create functions: `init` runs one of the init methods, and when it fails the
// sprite is deleted and the caller gets null.
template <typename Init>
Sprite* makeSprite(Init&& init) {
    auto* s = new Sprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& fileName) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(fileName); });
}
Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(fileName, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& fileName) {
    Texture2D* t = TextureCache::getInstance().addImage(fileName);
    return t && initWithTexture(t);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance().addImage(fileName);
    return t && initWithTexture(t, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    // The texture goes first: on a sprite with an empty rect, setTexture() selects the whole
    // picture, which the next call then replaces with `rect`.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().spriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // The new texture is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // Only an empty rect is filled in; a sprite that already shows part of a texture keeps the
    // same rect on the new one.
    if (texture_ && rect_.size.width == 0 && rect_.size.height == 0) {
        Size s = texture_->getContentSize();
        setTextureRect(Rect(0, 0, s.width, s.height));
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    offset_ = Vec2(0, 0);
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();  // the frame may hold the only other reference to its texture
    setTexture(frame->getTexture());
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    Size original = frame->getOriginalSize();
    Vec2 off = frame->getOffset();
    // The frame's offset is measured between centres, offset_ from the lower-left corner of the
    // untrimmed picture. With an original of 100x80, a rect of 60x40 and an offset of (5, -10),
    // offset_ becomes (20 + 5, 20 - 10) = (25, 10).
    offset_ = Vec2((original.width - rect_.size.width) / 2 + off.x, (original.height - rect_.size.height) / 2 + off.y);
    setContentSize(original);
    frame->release();
}

// Compares texture and rect only; offset, rotation and original size play no part.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    if (!texture_) return nullptr;
    const Size& content = getContentSize();
    // Undoes the conversion in setDisplayFrame(): (25, 10) in a 100x80 content with a 60x40 rect
    // gives (5, -10) again.
    Vec2 off(offset_.x - (content.width - rect_.size.width) / 2, offset_.y - (content.height - rect_.size.height) / 2);
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, off, content);
}

// Corner order is bottom-left, bottom-right, top-left, top-right, as drawQuad() expects;
// quadTexCoords() must fill its array in the same order.
void Sprite::quadCorners(Vec2 out[4]) const {
    float x1 = offset_.x, y1 = offset_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    out[0] = Vec2(x1, y1);
    out[1] = Vec2(x2, y1);
    out[2] = Vec2(x1, y2);
    out[3] = Vec2(x2, y2);
}

void Sprite::quadTexCoords(Vec2 out[4]) const {
    float w = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1;
    float h = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1;
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    if (rectRotated_) {
        // Stored turned a quarter clockwise: the sheet area is rect.h wide.
        float left = rect_.origin.x / w;
        // rect_ keeps the upright size, so width and height trade places here. A 40x20 rect at
        // (10, 30) on a 100x100 sheet spans 0.1 to 0.3 across and 0.3 to 0.7 down.
        float right = (rect_.origin.x + rect_.size.height) / w;
        float top = rect_.origin.y / h;
        float bottom = (rect_.origin.y + rect_.size.width) / h;
        // The picture's horizontal axis runs down the sheet, so a horizontal flip swaps top and
        // bottom, and a vertical one left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        out[0] = Vec2(left, top);
        out[1] = Vec2(left, bottom);
        out[2] = Vec2(right, top);
        out[3] = Vec2(right, bottom);
    } else {
        float left = rect_.origin.x / w;
        float right = (rect_.origin.x + rect_.size.width) / w;
        float top = rect_.origin.y / h;
        float bottom = (rect_.origin.y + rect_.size.height) / h;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // Texture rows count from the top while node points count upwards, so the lower corners
        // take the larger vertical coordinate.
        out[0] = Vec2(left, bottom);
        out[1] = Vec2(right, bottom);
        out[2] = Vec2(left, top);
        out[3] = Vec2(right, top);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || !texture_->gpu()) return;
    std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Vec2 corners[4];
    Vec2 uv[4];
    quadCorners(corners);
    quadTexCoords(uv);
    Color4B color(getDisplayedColor(), alpha);
    Vertex v[4];
    // Corners are transformed here rather than by the device, so sprites with different transforms
    // can still share a batch.
    for (int i = 0; i < 4; ++i) v[i] = Vertex{toWorld.apply(corners[i]), color, uv[i]};
    renderer.drawQuad(texture_->gpu(), blend_, v);
}

}  // namespace eng
