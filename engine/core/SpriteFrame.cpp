/*
 * Builds reference-counted descriptions of a texture rectangle. The factories lead to init, which
 * fails only on a null texture and takes a reference that the destructor gives back.
 */
#include "engine/core/SpriteFrame.h"

#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) return false;
    texture->retain();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(0, 0), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    auto* f = new SpriteFrame();
    // A frame that fails init is deleted directly because it has not been autoreleased yet; a
    // successful one must be retained by whoever wants to keep it.
    if (!f->init(texture, rect, rotated, offset, originalSize)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(fileName);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

}  // namespace eng
