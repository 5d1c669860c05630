/*
 * Draws a picture at a size other than its own, either cut into nine pieces that stretch by
 * position or repeated as tiles. Both nodes hold a retained texture, and each draw works out its
 * rectangles afresh from the current content size, so a resize needs no rebuild. Picture rows
 * count downwards while node y counts upwards, and both draw methods convert between the two.
 * Until an init has supplied a texture, draw returns at once.
 */
#include "engine/widgets/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/QuadDraw.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (s->initWithFile(file, capInsets)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// The frame's rectangle becomes the picture, so cap insets count from the frame's corner, not the
// sheet's; draw adds the frame's origin afterwards.
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (!frame || frame->isRotated()) return nullptr;  // rotated sheet frames cannot be sliced
    auto* s = new Scale9Sprite();
    if (s->initWithTexture(frame->getTexture(), frame->getRect(), capInsets)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9Sprite::~Scale9Sprite() {
    if (texture_) texture_->release();
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!Node::init() || !texture) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Retain comes before release: if the same texture is passed again, releasing first could free
    // it.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = rect;
    // Needs rect_ already set, because empty insets become thirds of it.
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

// One side of zero or less is enough to replace both axes: a 30 by 60 picture then gets the centre
// (10, 20, 10, 20). Other insets are stored as given and clamped in draw.
void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        capInsets_ = Rect(rect_.size.width / 3, rect_.size.height / 3, rect_.size.width / 3, rect_.size.height / 3);
    } else {
        capInsets_ = capInsets;
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    const Size& size = getContentSize();
    // Column and row edges in picture pixels and in node points.
    float pl = std::clamp(capInsets_.getMinX(), 0.0f, rect_.size.width);
    // Clamping from pl upwards keeps the centre column from having a negative width. For a 30
    // pixel picture with insets from 10 to 50, pl is 10, pr is 30 and the right cap is 0.
    float pr = std::clamp(capInsets_.getMaxX(), pl, rect_.size.width);
    float pt = std::clamp(capInsets_.getMinY(), 0.0f, rect_.size.height);
    float pb = std::clamp(capInsets_.getMaxY(), pt, rect_.size.height);
    float left = pl, right = rect_.size.width - pr;
    float top = pt, bottom = rect_.size.height - pb;
    // Shrink the caps evenly when the drawn size is smaller than they are.
    float sx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
    float sy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
    const float px[4] = {0, pl, pr, rect_.size.width};
    const float py[4] = {0, pt, pb, rect_.size.height};
    // A 30 pixel picture with 10 pixel caps drawn 100 wide gives 0, 10, 90, 100. Drawn 10 wide, sx
    // is 0.5 and the edges are 0, 5, 5, 10, so the centre is empty and skipped below.
    const float lx[4] = {0, left * sx, size.width - right * sx, size.width};
    const float ly[4] = {size.height, size.height - top * sy, bottom * sy, 0};  // y up; picture rows go down
    Color4B color = displayedColor(*this);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect pixels(rect_.getMinX() + px[col], rect_.getMinY() + py[row], px[col + 1] - px[col],
                        py[row + 1] - py[row]);
            // ly falls from row to row, so the next entry is this row's lower edge.
            Rect local(lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]);
            if (pixels.size.width <= 0 || pixels.size.height <= 0 || local.size.width <= 0 || local.size.height <= 0)
                continue;
            drawTextureRect(renderer, toWorld, texture_, pixels, local, color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
    }
}

RepeatingSprite* RepeatingSprite::create(const std::string& file, const Size& size) {
    auto* s = new RepeatingSprite();
    if (s->initWithFile(file, size)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

RepeatingSprite::RepeatingSprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

RepeatingSprite::~RepeatingSprite() {
    if (texture_) texture_->release();
}

bool RepeatingSprite::initWithFile(const std::string& file, const Size& size) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_ = TextureCache::getInstance().addImage(file);
    if (!texture_) return false;
    texture_->retain();
    setContentSize(size);
    return true;
}

void RepeatingSprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    const Size& size = getContentSize();
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // A tile step of zero would keep the loops below from ending.
    if (tw <= 0 || th <= 0) return;
    Color4B color = displayedColor(*this);
    // Tiles start at the top-left, as the picture's rows do; the last row and
    // column show only the part that fits.
    for (float y = 0; y < size.height; y += th) {
        float h = std::min(th, size.height - y);
        for (float x = 0; x < size.width; x += tw) {
            float w = std::min(tw, size.width - x);
            // With 32 pixel tiles in a height of 80, the rows' lower edges are at 48, 16 and 0;
            // the last is 16 high and shows the top of the picture.
            Rect local(x, size.height - y - h, w, h);
            drawTextureRect(renderer, toWorld, texture_, Rect(0, 0, w, h), local, color,
                            BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
    }
}

}  // namespace eng
