/*
 * Keeps one shared texture per key, where the key of a file is its resolved full path. Loading
 * resolves the name, looks it up and decodes the file only on a miss; the second addImage then
 * builds the texture and stores it. The map owns one reference per entry, and the removal methods
 * take the entry out before they release it, so a texture others still hold lives on.
 */
#include "engine/core/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Image.h"
#include "engine/core/Texture2D.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

std::string TextureCache::keyFor(const std::string& fileName) const {
    return FileUtils::getInstance().fullPathForFilename(fileName);
}

Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    std::string key = keyFor(fileName);
    if (Texture2D* t = textureForKey(key)) return t;
    Image image;
    if (!image.initWithFile(fileName)) return nullptr;
    return addImage(image, key);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    auto* t = new Texture2D();
    // Cached pictures are the ones screens draw side by side: pack them.
    if (!t->initWithImage(image, true)) {
        // Nothing else holds the object yet, so it is deleted outright. No entry is stored, and a
        // later call with this key tries again.
        delete t;
        log("texture cache: cannot make a texture for %s", key.c_str());
        return nullptr;
    }
    t->setKey(key);
    textures_[key] = t;  // the cache's reference
    return t;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The key is tried as given first, which finds textures added under a free-form key. Only then
    // is it resolved as a file name, so "a.png" finds the entry stored under its full path.
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of one means the cache's reference is the last. Erasing already yields the next
        // entry, so this branch must not advance again.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* t = it->second;
            it = textures_.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [key, t] : old) t->release();
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, t] : textures_) out.push_back(key);
    return out;
}

}  // namespace eng
