#pragma once
// Small pictures packed into a few large device textures at run time, so a
// screen full of different pictures draws in a handful of calls instead of
// one per picture. Used only by the Renderer: a packed picture is a
// GpuTexture like any other to the rest of the engine.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Renderer.h"

namespace eng {

// Places rectangles on a square sheet in rows (shelves) and takes freed
// space back, so pictures loaded and dropped round after round reuse it.
class ShelfPacker {
public:
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;
        int shelf = -1;  // -1: no room
    };
    explicit ShelfPacker(int size) : size_(size) {}
    Slot allocate(int w, int h);
    void release(const Slot& slot);
    bool empty() const { return used_ == 0; }

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, h;
        std::vector<Span> free;  // sorted by x, merged
        int used = 0;
    };
    int size_;
    int top_ = 0;  // height taken by shelves
    int used_ = 0;
    std::vector<Shelf> shelves_;
};

class AtlasPage;

class TextureAtlas {
public:
    // Pictures with a side above `largest` keep a texture of their own.
    TextureAtlas(Renderer& renderer, int pageSize, int largest);
    ~TextureAtlas();

    // Null when the picture is too large or the device refuses a page; the
    // caller then makes a texture of its own.
    std::unique_ptr<GpuTexture> pack(int w, int h, const std::uint8_t* rgba);
    // Replaces the pixels of a packed picture.
    bool update(GpuTexture& packed, const std::uint8_t* rgba);
    // Moves a packed picture to a texture of its own, sampled `smooth` or
    // sharp (a page samples all its pictures one way). False if the device
    // cannot make the texture.
    bool unpack(GpuTexture& packed, bool smooth);
    // Frees the memory of pages nothing is packed in any more.
    void dropEmptyPages();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSize() const { return pageSize_; }

private:
    Renderer& renderer_;
    int pageSize_;
    int largest_;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
};

}  // namespace eng
