#pragma once
// A sprite drawn in dark grey: a grey copy of its picture where each pixel
// becomes 0.2 × its luma (0.299 R + 0.587 G + 0.114 B), alpha kept. The
// node's colour and opacity do not change it. The copy is made once per
// picture, on the CPU, so it looks the same on every drawing device.

#include <string>

#include "engine/core/Sprite.h"

namespace eng {

class Image;

class GrayscaleSprite : public Sprite {
public:
    // Null when the picture cannot be loaded.
    static GrayscaleSprite* create(const std::string& fileName);
    bool initWithFile(const std::string& fileName);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // The grey copy of a picture, pixel by pixel.
    static Image greyCopy(const Image& source);
};

}  // namespace eng
