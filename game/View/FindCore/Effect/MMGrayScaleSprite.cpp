/*
 * Loads a picture file into an autoreleased sprite, or returns null when loading fails.
 */
#include "View/FindCore/Effect/MMGrayScaleSprite.h"

MMGrayScaleSprite* MMGrayScaleSprite::create(const std::string& fileName) {
    auto* sprite = new MMGrayScaleSprite();
    if (!sprite->initWithFile(fileName)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
