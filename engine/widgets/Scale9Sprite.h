#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along
// one axis and the centre along both, so a small frame picture can make a
// panel of any size. Cap insets give the centre rectangle in picture pixels
// (origin top-left); a zero-size inset rectangle means "the middle third".

#include <string>

#include "engine/core/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());
    Scale9Sprite();
    ~Scale9Sprite() override;

    bool initWithFile(const std::string& file, const Rect& capInsets);
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The drawn size (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const { return rect_.size; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;                     // the picture's rectangle in the texture
    Rect capInsets_;
};

// A picture repeated along its height to fill a taller rectangle (and along
// its width to fill a wider one): a strip of length L drawn from a short
// picture, as the little map's path does with a texture rectangle taller
// than the picture.
class RepeatingSprite : public Node {
public:
    static RepeatingSprite* create(const std::string& file, const Size& size);
    RepeatingSprite();
    ~RepeatingSprite() override;
    bool initWithFile(const std::string& file, const Size& size);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    Texture2D* texture_ = nullptr;  // retained
};

}  // namespace eng
