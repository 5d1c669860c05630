/*
 * Makes and draws the grey version of a picture. Loading first looks for a finished grey texture
 * in the cache and only on a miss reads the picture, converts it and stores the result, so later
 * sprites of that picture skip the pixel work. Drawing sends the sprite's quad with plain white
 * vertices, which leave the texture's values as they are.
 */
#include "engine/widgets/GrayscaleSprite.h"

#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

GrayscaleSprite* GrayscaleSprite::create(const std::string& fileName) {
    auto* sprite = new GrayscaleSprite();
    // Autorelease comes only after loading has worked, so a failed sprite can be deleted directly.
    if (sprite->initWithFile(fileName)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Image GrayscaleSprite::greyCopy(const Image& source) {
    Image grey(source.width(), source.height());
    const std::uint8_t* s = source.data();
    std::uint8_t* d = grey.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(source.width()) * source.height(); i < n; ++i) {
        // Pure red has a luma of 76.245, and a fifth of that rounds to 15. White gives 51, the
        // highest value possible, so the result always fits a byte.
        float luma = 0.299f * s[i * 4] + 0.587f * s[i * 4 + 1] + 0.114f * s[i * 4 + 2];
        auto v = static_cast<std::uint8_t>(std::lround(0.2f * luma));
        d[i * 4] = d[i * 4 + 1] = d[i * 4 + 2] = v;
        d[i * 4 + 3] = s[i * 4 + 3];
    }
    return grey;
}

bool GrayscaleSprite::initWithFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    // The grey copies share the texture cache, under a key of their own.
    std::string key = FileUtils::getInstance().fullPathForFilename(fileName) + "#grey";
    Texture2D* texture = TextureCache::getInstance().textureForKey(key);
    if (!texture) {
        Image source;
        if (!source.initWithFile(fileName)) return false;
        texture = TextureCache::getInstance().addImage(greyCopy(source), key);
        if (!texture) return false;
    }
    return initWithTexture(texture);
}

void GrayscaleSprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture2D* texture = getTexture();
    if (!texture || !texture->gpu()) return;
    Vec2 corners[4];
    Vec2 uv[4];
    quadCorners(corners);
    quadTexCoords(uv);
    const Color4B white(255, 255, 255, 255);  // the node's colour and opacity play no part
    Vertex v[4];
    // Corners and texture coordinates belong together by index; only the corners are moved into
    // world space.
    for (int i = 0; i < 4; ++i) v[i] = Vertex{toWorld.apply(corners[i]), white, uv[i]};
    renderer.drawQuad(texture->gpu(), getBlendFunc(), v);
}

}  // namespace eng
