#include "View/FindCore/Effect/MMGrayScaleSprite.h"

#include <cmath>

#include "engine/core/Image.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

MMGrayScaleSprite* MMGrayScaleSprite::create(const std::string& fileName) {
    auto* sprite = new MMGrayScaleSprite();
    if (!sprite->initWithGreyFile(fileName)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void MMGrayScaleSprite::toDarkGrey(eng::Image& image) {
    std::uint8_t* p = image.data();
    const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const float luma = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
        const auto grey = static_cast<std::uint8_t>(std::lround(0.2f * luma * 255.0f));
        p[0] = p[1] = p[2] = grey;
    }
}

bool MMGrayScaleSprite::initWithGreyFile(const std::string& fileName) {
    // The grey picture is worked out once per file on the CPU, so it looks
    // the same in the window and in the headless renderer.
    const std::string key = fileName + "#darkgrey";
    auto& cache = eng::TextureCache::getInstance();
    eng::Texture2D* texture = cache.textureForKey(key);
    if (!texture) {
        eng::Image image;
        if (!image.initWithFile(fileName)) return false;
        toDarkGrey(image);
        texture = cache.addImage(image, key);
        if (!texture) return false;
    }
    return initWithTexture(texture);
}

// The node's colour and opacity do not tint the grey copy.
void MMGrayScaleSprite::draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld) {
    eng::Texture2D* texture = getTexture();
    if (!texture || !texture->gpu()) return;
    eng::Vec2 corners[4];
    eng::Vec2 uv[4];
    quadCorners(corners);
    quadTexCoords(uv);
    eng::Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = eng::Vertex{toWorld.apply(corners[i]), eng::Color4B(255, 255, 255, 255), uv[i]};
    renderer.drawQuad(texture->gpu(), getBlendFunc(), v);
}
