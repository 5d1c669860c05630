/*
 * Keeps a picture in memory, blends nodes into it and shows it as a quad. drawNode() renders a
 * node alone into scratch_, reads the covered pixels back and passes them to compose(), which
 * merges them into canvas_ on the CPU. canvas_ is the master copy; texture_ only mirrors it, and
 * draw() refreshes it through upload() when dirty_ is set. Code that changes canvas_ must
 * therefore set dirty_, or the change will not show.
 */
#include "engine/widgets/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/QuadDraw.h"

namespace eng {

namespace {

// The area a node and its children cover, in its parent's space.
bool subtreeBounds(const Node* node, const AffineTransform& toParentSpace, Rect& out) {
    // A hidden node hides its whole subtree. When false is returned, out holds nothing usable.
    if (!node->isVisible()) return false;
    AffineTransform toSpace = toParentSpace * node->nodeToParentTransform();
    const Size& size = node->getContentSize();
    bool any = false;
    // Nodes without a size add no area of their own, but their children still count.
    if (size.width > 0 && size.height > 0) {
        out = toSpace.applyToRect(Rect(0, 0, size.width, size.height));
        any = true;
    }
    for (const Node* child : node->getChildren()) {
        Rect r;
        if (subtreeBounds(child, toSpace, r)) {
            // The first area found replaces out, so its starting value never stretches the result.
            out = any ? out.unionWithRect(r) : r;
            any = true;
        }
    }
    return any;
}

// Gives the multiplier for one channel. sc and dc are that channel's source and destination
// values; for the alpha channel the caller passes the alphas in their place.
float factor(BlendFactor f, float sa, float da, float sc, float dc) {
    switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 1;
    case BlendFactor::SrcColor: return sc;
    case BlendFactor::OneMinusSrcColor: return 1 - sc;
    case BlendFactor::SrcAlpha: return sa;
    case BlendFactor::OneMinusSrcAlpha: return 1 - sa;
    case BlendFactor::DstColor: return dc;
    case BlendFactor::OneMinusDstColor: return 1 - dc;
    case BlendFactor::DstAlpha: return da;
    case BlendFactor::OneMinusDstAlpha: return 1 - da;
    }
    return 0;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithWidthAndHeight(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (texture_) texture_->release();
    if (scratch_) scratch_->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    // The upper limit bounds the memory: 8192 × 8192 pixels at 4 bytes each is 256 MiB for the
    // canvas alone.
    if (!Node::init() || width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    canvas_ = Image(width, height);
    texture_ = Texture2D::createWithImage(canvas_);
    if (!texture_) return false;
    // Balances the release in the destructor.
    texture_->retain();
    return true;
}

// Sets only the flag that isDrawing() reports; clear() and drawNode() do not look at it.
void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() { drawing_ = false; }

// The colour is stored as straight alpha, so r, g and b are not multiplied by a. Values outside
// 0..1 are clamped.
void RenderTexture::clear(float r, float g, float b, float a) {
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    Image::Pixel p{byte(r), byte(g), byte(b), byte(a)};
    std::uint8_t* d = canvas_.data();
    for (std::size_t i = 0, n = canvas_.pixels().size() / 4; i < n; ++i) {
        d[i * 4] = p.r;
        d[i * 4 + 1] = p.g;
        d[i * 4 + 2] = p.b;
        d[i * 4 + 3] = p.a;
    }
    dirty_ = true;
}

void RenderTexture::upload() {
    if (!dirty_ || !texture_) return;
    texture_->updateWithImage(canvas_);
    dirty_ = false;
}

void RenderTexture::drawNode(Node* node) {
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // A null node passes through here harmlessly, as the casts yield null and the other overload
    // returns early.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) blend = sprite->getBlendFunc();
    else if (auto* layer = dynamic_cast<LayerColor*>(node)) blend = layer->getBlendFunc();
    drawNode(node, blend);
}

void RenderTexture::drawNode(Node* node, const BlendFunc& blend) {
    if (!node) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log("render texture: no drawing device; nothing drawn");
        return;
    }
    const int w = canvas_.width(), h = canvas_.height();
    Rect bounds;
    if (!subtreeBounds(node, AffineTransform::identity(), bounds)) return;
    // Picture rows go down; node space goes up.
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.getMinX())) - 1);
    int x1 = std::min(w, static_cast<int>(std::ceil(bounds.getMaxX())) + 1);
    // Flips the y range and adds a pixel on each side for edges that fall between pixels. With h =
    // 100 and bounds from 10 to 30, y0 is 100 - 30 - 1 = 69 and y1 is 100 - 10 + 1 = 91.
    int y0 = std::max(0, h - static_cast<int>(std::ceil(bounds.getMaxY())) - 1);
    int y1 = std::min(h, h - static_cast<int>(std::floor(bounds.getMinY())) + 1);
    if (x1 <= x0 || y1 <= y0) return;

    // Made on first use and then reused. It has the canvas's size, so the same pixel coordinates
    // serve both. After a failure the pointer goes back to null, so the next call tries again.
    if (!scratch_) {
        scratch_ = new Texture2D();
        if (!scratch_->initAsTarget(w, h) || !scratch_->gpu()) {
            scratch_->release();
            scratch_ = nullptr;
            log("render texture: the device cannot make a %dx%d target", w, h);
            return;
        }
    }
    // The node draws itself with plain alpha blending into the cleared
    // scratch target, which then holds its colours premultiplied by alpha.
    auto* sprite = dynamic_cast<Sprite*>(node);
    auto* layer = dynamic_cast<LayerColor*>(node);
    BlendFunc own = sprite ? sprite->getBlendFunc() : layer ? layer->getBlendFunc() : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The requested blend is applied later by compose(); leaving it on the node here would apply
    // it twice. The node's own blend is put back after drawing.
    if (sprite) sprite->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    if (layer) layer->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->beginTarget(*scratch_->gpu(), Size(static_cast<float>(w), static_cast<float>(h)));
    // Only the area read back below needs to start transparent. It is
    // cleared, not drawn over: transparent geometry did not replace what the
    // previous node left in the scratch on the software device.
    renderer->clearArea(Color4B(0, 0, 0, 0), PixelRect{x0, y0, x1 - x0, y1 - y0});
    // The identity transform makes the node's own position count from the picture's bottom-left
    // corner, matching the bounds computed above.
    node->visit(*renderer, AffineTransform::identity());
    std::vector<std::uint8_t> pixels;
    // The pixels must be read while the scratch is still the current target, before endTarget().
    bool read = renderer->readPixels(PixelRect{x0, y0, x1 - x0, y1 - y0}, pixels);
    renderer->endTarget();
    // Restored before the read result is checked, so a failed read does not leave the node with a
    // changed blend.
    if (sprite) sprite->setBlendFunc(own);
    if (layer) layer->setBlendFunc(own);
    if (!read) {
        log("render texture: cannot read back the drawn node");
        return;
    }
    compose(canvas_, x0, y0, pixels.data(), x1 - x0, y1 - y0, blend);
    dirty_ = true;
}

void RenderTexture::compose(Image& canvas, int x0, int y0, const std::uint8_t* src, int w, int h,
                            const BlendFunc& blend) {
    // Work on premultiplied values. A source-alpha factor on the source is
    // already in the premultiplied colour, so it counts as one.
    BlendFactor srcFactor = blend.src == BlendFactor::SrcAlpha ? BlendFactor::One : blend.src;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int cx = x0 + x, cy = y0 + y;
            if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
            // Source rows are tightly packed, w pixels of 4 bytes each.
            const std::uint8_t* s = src + (static_cast<std::size_t>(y) * w + x) * 4;
            float sa = s[3] / 255.0f;
            // An empty source pixel changes nothing under this destination factor, since the
            // canvas is multiplied by 1 - 0. With other factors it can still matter: Zero would
            // wipe the canvas there.
            if (sa == 0 && s[0] == 0 && s[1] == 0 && s[2] == 0 && blend.dst == BlendFactor::OneMinusSrcAlpha) continue;
            Image::Pixel d = canvas.pixelAt(cx, cy);
            float da = d.a / 255.0f;
            float sc[3] = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f};
            // The canvas holds straight alpha, so it is premultiplied here to match the source.
            float dc[3] = {d.r / 255.0f * da, d.g / 255.0f * da, d.b / 255.0f * da};
            // Erasing with (Zero, OneMinusSrcAlpha) and source alpha 0.5 over an opaque pixel
            // gives 0 + 1 × 0.5 = 0.5. A red of 1 also drops to 0.5, and the division below brings
            // it back to 1, so only the opacity changes.
            float outA = sa * factor(srcFactor, sa, da, sa, da) + da * factor(blend.dst, sa, da, sa, da);
            outA = std::clamp(outA, 0.0f, 1.0f);
            float out[3];
            for (int k = 0; k < 3; ++k) {
                float v = sc[k] * factor(srcFactor, sa, da, sc[k], dc[k]) + dc[k] * factor(blend.dst, sa, da, sc[k], dc[k]);
                out[k] = std::clamp(v, 0.0f, 1.0f);
            }
            auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
            Image::Pixel p{0, 0, 0, byte(outA)};
            // Returns to straight alpha. At zero alpha there is nothing to divide by, and the
            // pixel stays transparent black. byte() clamps because some factor pairs leave a
            // channel larger than the alpha.
            if (outA > 0) {
                p.r = byte(out[0] / outA);
                p.g = byte(out[1] / outA);
                p.b = byte(out[2] / outA);
            }
            canvas.setPixel(cx, cy, p);
        }
    }
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    // Many strokes in one frame cost one upload.
    upload();
    float w = static_cast<float>(canvas_.width()), h = static_cast<float>(canvas_.height());
    // Only the node's opacity affects the shown picture; white leaves its colours as they are.
    Color4B color(255, 255, 255, getDisplayedOpacity());
    drawTextureRect(renderer, toWorld, texture_, Rect(0, 0, w, h), Rect(-w / 2, -h / 2, w, h), color,
                    BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace eng
