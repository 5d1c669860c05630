#pragma once
// Textures by file name, loaded once. The cache holds one reference; live
// sprites hold their own, so removing a texture from the cache never pulls
// it from under a sprite.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loads (or finds) the picture; null with a log line when it cannot be read.
    Texture2D* addImage(const std::string& fileName);
    // Adds an already decoded picture under `key` (used by loading screens
    // that decode on a worker thread). Returns the cached texture if the
    // key is already there.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* textureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t count() const { return textures_.size(); }
    std::vector<std::string> keys() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& fileName) const;
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace eng
