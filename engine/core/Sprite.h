#pragma once
// A textured quad: a whole picture, a rectangle of one, or a frame of a
// sprite sheet. Anchor (0.5, 0.5). Failing `create` calls return null.

#include <string>

#include "engine/core/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();  // no picture: draws nothing until given one
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithFile(const std::string& fileName, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    Texture2D* getTexture() const { return texture_; }
    virtual void setTexture(Texture2D* texture);  // keeps the rectangle
    // `rect` in texture pixels, origin top-left of the picture.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A frame describing what is shown now (autoreleased).
    SpriteFrame* displayFrame() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The four corners (bl, br, tl, tr) in node space, for subclasses that
    // draw the quad their own way.
    void quadCorners(Vec2 out[4]) const;
    // Texture coordinates of the four corners, same order.
    void quadTexCoords(Vec2 out[4]) const;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offset_;  // of the trimmed picture inside the content size
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
};

}  // namespace eng
