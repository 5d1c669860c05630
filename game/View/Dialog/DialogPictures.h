#pragma once
// Pictures for dialogs and round overlays. A missing picture must not take
// the screen down: it logs once through the sprite loader and becomes an
// empty sprite, so the layout code can go on placing it.

#include <string>

namespace eng {
class Sprite;
}

// The picture, or an empty sprite (size 0) when the file cannot be read.
eng::Sprite* dialogPicture(const std::string& file);
