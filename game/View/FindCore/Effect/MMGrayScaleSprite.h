#pragma once
// A picture drawn in dark grey (a fifth of its luma), whatever the node's
// colour and opacity: what is left of pictures cleared by the atom.
// The grey picture is made once per file and kept in the texture cache.

#include <string>

#include "engine/core/Sprite.h"

namespace eng {
class Image;
}

class MMGrayScaleSprite : public eng::Sprite {
public:
    // Null when the picture cannot be loaded.
    static MMGrayScaleSprite* create(const std::string& fileName);
    bool initWithGreyFile(const std::string& fileName);

    // The grey form of one texel: (0.2 g, 0.2 g, 0.2 g, a), g the luma.
    static void toDarkGrey(eng::Image& image);

    void draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) override;
};
