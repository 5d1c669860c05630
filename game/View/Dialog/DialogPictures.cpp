#include "View/Dialog/DialogPictures.h"

#include "engine/core/Sprite.h"

eng::Sprite* dialogPicture(const std::string& file) {
    if (eng::Sprite* sprite = eng::Sprite::create(file)) return sprite;
    return eng::Sprite::create();
}
