/*
 * Packs small pictures into shared square pages so that they can be drawn from the same device
 * texture. Packing asks each page's shelf packer for room, adds a page when none has any, and
 * uploads the picture with its gutter. The returned picture shares ownership of its page and gives
 * its slot back when destroyed or when moved to a texture of its own. Pages without pictures stay
 * available for reuse until they are explicitly dropped.
 */
#include "engine/core/TextureAtlas.h"

#include <algorithm>

namespace eng {

namespace {
// Each picture is surrounded by a copy of its own edge pixels, so smooth
// sampling at its border reads what it would read from a texture of its
// own (edge clamping) and never a neighbour.
constexpr int kGutter = 2;
}  // namespace

// ---- ShelfPacker ------------------------------------------------------------

ShelfPacker::Slot ShelfPacker::allocate(int w, int h) {
    // Failure is an empty slot, which callers recognise by its negative shelf index; the packer
    // itself is left unchanged.
    if (w <= 0 || h <= 0 || w > size_ || h > size_) return {};
    // The lowest shelf that fits without wasting much height.
    int best = -1;
    std::size_t bestSpan = 0;
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& s = shelves_[i];
        // For h = 20 the limit is 20 + 5 + 4, so rows 20 to 29 high are accepted and a row of 30
        // is passed over.
        if (s.h < h || s.h > h + h / 4 + 4) continue;
        for (std::size_t k = 0; k < s.free.size(); ++k) {
            if (s.free[k].w < w) continue;
            if (best < 0 || s.h < shelves_[static_cast<std::size_t>(best)].h) {
                best = static_cast<int>(i);
                bestSpan = k;
            }
            // Spans are sorted by x, so the first one wide enough is the leftmost; the rest of
            // this row need not be searched.
            break;
        }
    }
    if (best < 0) {
        // With size_ 256 and top_ 240, a height of 20 would end at 260, so existing rows are
        // searched again without the limit on wasted height.
        if (top_ + h > size_) {
            // No new row fits: any row tall enough will do.
            for (std::size_t i = 0; i < shelves_.size() && best < 0; ++i) {
                if (shelves_[i].h < h) continue;
                for (std::size_t k = 0; k < shelves_[i].free.size(); ++k) {
                    if (shelves_[i].free[k].w >= w) {
                        best = static_cast<int>(i);
                        bestSpan = k;
                        break;
                    }
                }
            }
            if (best < 0) return {};
        } else {
            shelves_.push_back(Shelf{top_, h, {Span{0, size_}}});
            top_ += h;
            best = static_cast<int>(shelves_.size()) - 1;
            bestSpan = 0;
        }
    }
    Shelf& shelf = shelves_[static_cast<std::size_t>(best)];
    Span& span = shelf.free[bestSpan];
    Slot slot{span.x, shelf.y, w, h, best};
    // The slot takes the left end of the span and the remainder stays free. A span used up
    // completely is erased, so the list holds no zero-width entries.
    span.x += w;
    span.w -= w;
    if (span.w == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(bestSpan));
    ++shelf.used;
    ++used_;
    return slot;
}

void ShelfPacker::release(const Slot& slot) {
    if (slot.shelf < 0 || static_cast<std::size_t>(slot.shelf) >= shelves_.size()) return;
    Shelf& shelf = shelves_[static_cast<std::size_t>(slot.shelf)];
    // Finds the place that keeps the spans sorted by x, which the neighbour checks below depend
    // on.
    auto at = std::lower_bound(shelf.free.begin(), shelf.free.end(), slot.x,
                               [](const Span& s, int x) { return s.x < x; });
    at = shelf.free.insert(at, Span{slot.x, slot.w});
    // Merge with the free neighbours.
    if (at + 1 != shelf.free.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        shelf.free.erase(at + 1);
    }
    if (at != shelf.free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        shelf.free.erase(at);
    }
    --shelf.used;
    --used_;
    // Empty rows at the top give their height back.
    while (!shelves_.empty() && shelves_.back().used == 0) {
        // Only rows at the end are removed. An empty row in the middle stays, because live slots
        // refer to their rows by index and would otherwise point at the wrong one.
        top_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

// ---- pages and packed pictures ----------------------------------------------

class AtlasPage {
public:
    // The packer must be given the texture's real side length, since its slots are used directly
    // as pixel positions on that texture.
    AtlasPage(std::unique_ptr<GpuTexture> texture, int size) : texture_(std::move(texture)), packer_(size) {}
    GpuTexture* texture() const { return texture_.get(); }
    ShelfPacker& packer() { return packer_; }

private:
    std::unique_ptr<GpuTexture> texture_;
    ShelfPacker packer_;
};

namespace {

// A picture is in one of two states: on a page, with page_ set and own_ null, or on its own
// texture, with own_ set and page_ null.
class PackedPicture : public GpuTexture {
public:
    PackedPicture(int w, int h, std::shared_ptr<AtlasPage> page, ShelfPacker::Slot slot, int pageSize)
        : GpuTexture(w, h, false), page_(std::move(page)), slot_(slot) {
        // Coordinates are fractions of the page and leave the gutter out: a picture 30 wide in a
        // slot at x = 100 on a page of 1024 starts at 102/1024 and spans 30/1024. The page_ member
        // is used because the parameter has been moved from.
        float size = static_cast<float>(pageSize);
        placeOn(page_->texture(), static_cast<float>(slot.x + kGutter) / size, static_cast<float>(slot.y + kGutter) / size,
                static_cast<float>(w) / size, static_cast<float>(h) / size);
    }
    ~PackedPicture() override {
        // page_ is null after moveTo, which already released the slot, so it is not released
        // twice.
        if (page_) page_->packer().release(slot_);
    }
    const ShelfPacker::Slot& slot() const { return slot_; }
    AtlasPage* page() const { return page_.get(); }
    GpuTexture* own() const { return own_.get(); }
    // From now on the picture lives in `own`, and its space on the page is free.
    void moveTo(std::unique_ptr<GpuTexture> own) {
        own_ = std::move(own);
        // The whole of the new texture is now the picture. The slot is released before page_ is
        // reset, as the packer is reached through it.
        placeOn(own_.get(), 0, 0, 1, 1);
        page_->packer().release(slot_);
        page_.reset();
    }

private:
    std::shared_ptr<AtlasPage> page_;  // kept while the picture lives, even past its renderer
    ShelfPacker::Slot slot_;
    std::unique_ptr<GpuTexture> own_;  // once moved off the page
};

// The picture with its edge pixels repeated kGutter times around it.
std::vector<std::uint8_t> withGutter(int w, int h, const std::uint8_t* rgba) {
    const int pw = w + 2 * kGutter, ph = h + 2 * kGutter;
    // Starts as zeros, so a picture without pixel data is uploaded as fully transparent.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4, 0);
    if (!rgba) return out;
    for (int y = 0; y < ph; ++y) {
        // Rows outside the picture repeat the nearest edge: with h = 6, rows 0 and 1 copy source
        // row 0, and rows 8 and 9 copy source row 5.
        int sy = std::clamp(y - kGutter, 0, h - 1);
        const std::uint8_t* row = rgba + static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) * 4;
        for (int x = 0; x < pw; ++x) {
            int sx = std::clamp(x - kGutter, 0, w - 1);
            std::copy_n(row + static_cast<std::size_t>(sx) * 4, 4, dst + static_cast<std::size_t>(x) * 4);
        }
    }
    return out;
}

}  // namespace

TextureAtlas::TextureAtlas(Renderer& renderer, int pageSize, int largest)
    : renderer_(renderer), pageSize_(pageSize), largest_(largest) {}

TextureAtlas::~TextureAtlas() = default;

std::unique_ptr<GpuTexture> TextureAtlas::pack(int w, int h, const std::uint8_t* rgba) {
    // The limit applies to the picture without its gutter. Null means that nothing was packed.
    if (w <= 0 || h <= 0 || w > largest_ || h > largest_) return nullptr;
    const int pw = w + 2 * kGutter, ph = h + 2 * kGutter;
    std::shared_ptr<AtlasPage> page;
    ShelfPacker::Slot slot;
    for (const auto& candidate : pages_) {
        slot = candidate->packer().allocate(pw, ph);
        if (slot.shelf >= 0) {
            page = candidate;
            break;
        }
    }
    if (!page) {
        std::unique_ptr<GpuTexture> texture = renderer_.deviceCreateTexture(pageSize_, pageSize_, nullptr);
        if (!texture) return nullptr;
        renderer_.track(*texture);
        page = std::make_shared<AtlasPage>(std::move(texture), pageSize_);
        pages_.push_back(page);
        slot = page->packer().allocate(pw, ph);
        if (slot.shelf < 0) return nullptr;
    }
    std::vector<std::uint8_t> pixels = withGutter(w, h, rgba);
    // The upload covers the full slot, gutter included, and so overwrites what an earlier picture
    // left there.
    renderer_.deviceUpdateTexture(*page->texture(), PixelRect{slot.x, slot.y, pw, ph}, pixels.data(), pw * 4);
    return std::make_unique<PackedPicture>(w, h, std::move(page), slot, pageSize_);
}

bool TextureAtlas::update(GpuTexture& packed, const std::uint8_t* rgba) {
    auto* picture = dynamic_cast<PackedPicture*>(&packed);
    if (!picture || !rgba) return false;
    // A picture that has left its page has no gutter, so its pixels are written as they are from
    // the corner of its own texture.
    if (GpuTexture* own = picture->own()) {
        return renderer_.deviceUpdateTexture(*own, PixelRect{0, 0, packed.width(), packed.height()}, rgba,
                                             packed.width() * 4);
    }
    const ShelfPacker::Slot& slot = picture->slot();
    // The gutter is rebuilt as well; otherwise smooth sampling at the border would mix in the old
    // edge colours.
    std::vector<std::uint8_t> pixels = withGutter(packed.width(), packed.height(), rgba);
    return renderer_.deviceUpdateTexture(*picture->page()->texture(), PixelRect{slot.x, slot.y, slot.w, slot.h},
                                         pixels.data(), slot.w * 4);
}

// Smoothing is set on a whole device texture, so changing it on a page would affect every picture
// there. The picture is therefore copied to its own texture first; if that cannot be created, it
// stays on the page.
bool TextureAtlas::unpack(GpuTexture& packed, bool smooth) {
    auto* picture = dynamic_cast<PackedPicture*>(&packed);
    if (!picture) return false;
    if (GpuTexture* own = picture->own()) {
        renderer_.deviceSetTextureSmooth(*own, smooth);
        return true;
    }
    const int w = packed.width(), h = packed.height();
    std::unique_ptr<GpuTexture> own = renderer_.createTargetTexture(w, h);
    if (!own) return false;
    // Copied pixel for pixel, alpha included.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Color4B white(255, 255, 255, 255);
    // Corners at y = 0 take v = 1 and those at y = h take v = 0, because y grows upwards while v
    // grows downwards.
    const Vertex corners[4] = {{Vec2(0, 0), white, Vec2(0, 1)},
                               {Vec2(fw, 0), white, Vec2(1, 1)},
                               {Vec2(0, fh), white, Vec2(0, 0)},
                               {Vec2(fw, fh), white, Vec2(1, 0)}};
    renderer_.beginTarget(*own, Size(fw, fh));
    renderer_.clear(Color4B(0, 0, 0, 0));
    renderer_.drawQuad(&packed, BlendFunc::DISABLE, corners);
    renderer_.endTarget();
    renderer_.deviceSetTextureSmooth(*own, smooth);
    // This has to follow the draw, which still reads the picture from its page; moving it earlier
    // would make the new texture its own source.
    picture->moveTo(std::move(own));
    return true;
}

// Each picture on a page adds one to the page's use count, so a page with two pictures counts
// three and is kept. Removing a page from the list destroys it along with its device texture.
void TextureAtlas::dropEmptyPages() {
    // A page is only held by the atlas once its last picture is gone.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [](const std::shared_ptr<AtlasPage>& p) { return p.use_count() == 1; }),
                 pages_.end());
}

}  // namespace eng
