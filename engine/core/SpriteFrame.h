#pragma once
// A rectangle of a texture, as cut from a sprite sheet.

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels (origin top-left of the picture). When
    // `rotated`, the picture is stored turned 90° clockwise in the sheet and
    // `rect` keeps the unrotated width and height.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);
    // Loads the picture through the texture cache; null when it cannot.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // Where the trimmed picture's centre sits relative to the untrimmed one.
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
