#pragma once
// A picture drawn in dark grey (a fifth of its luma), whatever the node's
// colour and opacity: what is left of pictures cleared by the atom.

#include <string>

#include "engine/widgets/GrayscaleSprite.h"

class MMGrayScaleSprite : public eng::GrayscaleSprite {
public:
    // Null when the picture cannot be loaded.
    static MMGrayScaleSprite* create(const std::string& fileName);
};
