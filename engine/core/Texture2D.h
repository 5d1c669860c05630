#pragma once
// A picture ready to draw. One texture pixel is one design point.
// Without a drawing device (pure logic tests) a texture still knows its size
// and simply draws nothing.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {

class GpuTexture;
class Image;

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    static Texture2D* createWithImage(const Image& image);  // autoreleased; null on failure

    // `packed`: a small picture may share a device texture with others so
    // pictures drawn together batch (the texture cache's pictures do).
    bool initWithImage(const Image& image, bool packed = false);
    // A texture that can be drawn into (render targets).
    bool initAsTarget(int pixelWidth, int pixelHeight);
    // Replaces the pixels (same size as the texture).
    bool updateWithImage(const Image& image);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

    void setAntiAliasTexParameters();  // smooth when scaled (default)
    void setAliasTexParameters();      // sharp pixels
    bool hasPremultipliedAlpha() const { return false; }

    GpuTexture* gpu() const { return gpu_.get(); }
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

private:
    std::unique_ptr<GpuTexture> gpu_;
    int width_ = 0;
    int height_ = 0;
    std::string key_;
};

}  // namespace eng
