/*
 * Collects triangles into batches and sends them to the device, leaving out frames identical to
 * the last one sent. Draw calls convert vertices to pixels and append them to one pending batch; a
 * change of texture, blend, clip or target flushes it. Between beginFrame and endFrame a flush,
 * clear or clip is normally recorded in held_, and endFrame replays that list or drops it when
 * nothing changed. Work that must reach the device at once, such as texture changes, targets and
 * reading pixels, first calls stopHolding, which replays the list so the order of drawing is kept.
 */
#include "engine/core/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/TextureAtlas.h"

namespace eng {

namespace {
// Pages of packed pictures: large enough that a screen's pictures share
// one, small enough for any device of the last decade.
constexpr int kPageSize = 2048;
constexpr int kLargestPacked = 512;
}  // namespace

// Takes back what track() added. The counters are shared with the renderer, so a texture may
// outlive it; one that was never tracked has no counters to correct.
GpuTexture::~GpuTexture() {
    if (memory_) {
        memory_->textures -= 1;
        memory_->bytes -= static_cast<std::int64_t>(width_) * height_ * 4;
    }
}

Renderer::Renderer() : memory_(std::make_shared<TextureMemory>()) {}

Renderer::~Renderer() = default;

// ---- textures ---------------------------------------------------------------

void Renderer::track(GpuTexture& texture) {
    texture.memory_ = memory_;
    memory_->textures += 1;
    // Four bytes a pixel, widened to 64 bits before multiplying so that large sizes do not
    // overflow int.
    memory_->bytes += static_cast<std::int64_t>(texture.width()) * texture.height() * 4;
}

void Renderer::textureChanged() {
    // Held draws and the pending batch show the pixels as they were.
    stopHolding();
    flush();
    // Frames are compared by texture pointer, not by pixels. Without this flag, a frame with the
    // same draws but new pixels would count as unchanged and not be sent.
    changed_ = true;
    ++uploads_;
}

std::unique_ptr<GpuTexture> Renderer::createTexture(int w, int h, const std::uint8_t* rgba) {
    textureChanged();
    std::unique_ptr<GpuTexture> t = deviceCreateTexture(w, h, rgba);
    if (t) track(*t);
    return t;
}

std::unique_ptr<GpuTexture> Renderer::createPackedTexture(int w, int h, const std::uint8_t* rgba) {
    if (packing_) {
        textureChanged();
        if (!atlas_) {
            int largest = deviceMaxTextureSize();
            int page = largest > 0 ? std::min(kPageSize, largest) : kPageSize;
            // The limit for one picture shrinks with the page: a device maximum of 1024 gives 1024
            // pages and pictures up to 256, while the full 2048 page allows 512.
            atlas_ = std::make_unique<TextureAtlas>(*this, page, std::min(kLargestPacked, page / 4));
        }
        // A picture the atlas does not take falls through to a texture of its own.
        if (std::unique_ptr<GpuTexture> packed = atlas_->pack(w, h, rgba)) return packed;
    }
    return createTexture(w, h, rgba);
}

std::unique_ptr<GpuTexture> Renderer::createTargetTexture(int w, int h) {
    textureChanged();
    std::unique_ptr<GpuTexture> t = deviceCreateTargetTexture(w, h);
    if (t) track(*t);
    return t;
}

// Expects tightly packed rows, width * 4 bytes each, covering the whole picture. Render targets
// are refused.
bool Renderer::updateTexture(GpuTexture& texture, const std::uint8_t* rgba) {
    if (!rgba) return false;
    textureChanged();
    if (texture.isPacked() && atlas_) return atlas_->update(texture, rgba);
    if (texture.isTarget()) return false;
    return deviceUpdateTexture(texture, PixelRect{0, 0, texture.width(), texture.height()}, rgba, texture.width() * 4);
}

void Renderer::setTextureSmooth(GpuTexture& texture, bool smooth) {
    if (texture.smooth_ == smooth) return;
    textureChanged();
    // Set before unpack() and put back below if that fails. The early return has ruled out equal
    // values, so !smooth is the old setting.
    texture.smooth_ = smooth;
    if (texture.isPacked()) {
        // A page samples every picture on it one way: this one leaves it.
        if (!atlas_ || !atlas_->unpack(texture, smooth)) {
            log("renderer: a packed picture cannot be drawn %s here", smooth ? "smooth" : "sharp");
            texture.smooth_ = !smooth;
        }
        return;
    }
    deviceSetTextureSmooth(texture, smooth);
}

int Renderer::atlasPages() const { return atlas_ ? atlas_->pageCount() : 0; }

// Must be called while the texture still exists, because the flushes below may still draw with it.
// For a packed picture the texture the device knows is its page.
void Renderer::forgetTexture(const GpuTexture* texture) {
    if (!texture) return;
    const GpuTexture* device = texture->page_ ? texture->page_ : texture;
    // Draws held for this frame may still use it.
    if (inFrame_) stopHolding();
    if (device == batchTexture_) {
        flush();
        // A page stays in use by its other pictures, so the batch forgets its texture only when
        // that very texture is going.
        if (device == texture) batchTexture_ = nullptr;
    }
}

// The reference may point into targets_, so it must not be held across beginTarget or endTarget.
AffineTransform& Renderer::currentProjection() {
    return targets_.empty() ? screenProjection_ : targets_.back().toPixels;
}

// Each target has its own clip stack; the screen's clips wait untouched until the targets are
// ended.
std::vector<PixelRect>& Renderer::currentClips() { return targets_.empty() ? screenClips_ : targets_.back().clips; }

void Renderer::setScreen(int pixelWidth, int pixelHeight, PixelRect designViewport, Size designSize) {
    stopHolding();
    flush();
    changed_ = true;
    screenW_ = pixelWidth;
    screenH_ = pixelHeight;
    viewport_ = designViewport;
    designSize_ = designSize;
    // One scale for both axes, taken from the width. With a design of 800x480 in a viewport of
    // 1600x960 at y 60, s is 2: design y 0 lands on pixel row 1020 and y 480 on row 60, so y is
    // flipped.
    float s = designSize.width > 0 ? static_cast<float>(designViewport.w) / designSize.width : 1.0f;
    screenProjection_ = {s, 0, 0, -s, static_cast<float>(designViewport.x),
                         static_cast<float>(designViewport.y) + designSize.height * s};
    // With a target open the device clip belongs to that target; endTarget applies the screen's.
    if (targets_.empty()) applyClip();
}

// Targets may be nested. Opening one ends holding for the current frame, so such a frame is sent
// without being compared.
void Renderer::beginTarget(GpuTexture& target, Size points) {
    stopHolding();
    changed_ = true;
    // The pending vertices are already in the previous target's pixels and must be drawn before
    // the device switches.
    flush();
    float sx = points.width > 0 ? static_cast<float>(target.width()) / points.width : 1.0f;
    float sy = points.height > 0 ? static_cast<float>(target.height()) / points.height : 1.0f;
    targets_.push_back(TargetState{&target, {sx, 0, 0, -sy, 0, static_cast<float>(target.height())}, {}});
    deviceSetTarget(&target);
    applyClip();
}

void Renderer::endTarget() {
    if (targets_.empty()) return;
    // Before the pop, so that the last batch still lands in this target.
    flush();
    targets_.pop_back();
    deviceSetTarget(targets_.empty() ? nullptr : targets_.back().texture);
    applyClip();
}

void Renderer::applyClip() {
    std::vector<PixelRect>& clips = currentClips();
    if (!clips.empty()) {
        setClip(&clips.back());
    } else if (targets_.empty()) {
        // On the screen nothing is drawn over the bars.
        setClip(&viewport_);
    } else {
        setClip(nullptr);
    }
}

// Does not flush, so callers do it first; otherwise the pending draws would come after the new
// clip and be cut by it.
void Renderer::setClip(const PixelRect* clip) {
    if (holding_) {
        FrameOp op;
        op.kind = FrameOp::Kind::Clip;
        op.hasRect = clip != nullptr;
        // Copies the rectangle, since the pointer may lead into a clip stack that changes before
        // the replay.
        if (clip) op.rect = *clip;
        held_.ops.push_back(op);
        return;
    }
    changed_ = true;
    deviceSetClip(clip);
}

void Renderer::clearDevice(Color4B color, const PixelRect* area) {
    if (holding_) {
        FrameOp op;
        op.kind = FrameOp::Kind::Clear;
        op.color = color;
        op.hasRect = area != nullptr;
        if (area) op.rect = *area;
        held_.ops.push_back(op);
        return;
    }
    changed_ = true;
    deviceClear(color, area);
}

void Renderer::clear(Color4B color) {
    flush();
    if (targets_.empty()) {
        // The whole screen goes black first and the colour then fills the viewport, which leaves
        // the bars black.
        clearDevice(Color4B(0, 0, 0, 255), nullptr);
        clearDevice(color, &viewport_);
    } else {
        clearDevice(color, nullptr);
    }
}

void Renderer::clearArea(Color4B color, const PixelRect& area) {
    flush();
    clearDevice(color, &area);
}

void Renderer::pushClip(const Rect& rect, const AffineTransform& toWorld) {
    flush();
    Rect px = (currentProjection() * toWorld).applyToRect(rect);
    // Rounds outwards so that partly covered pixels stay visible: edges at 10.4 and 20.2 give x 10
    // and width 11.
    PixelRect clip{static_cast<int>(std::floor(px.getMinX())), static_cast<int>(std::floor(px.getMinY())), 0, 0};
    clip.w = static_cast<int>(std::ceil(px.getMaxX())) - clip.x;
    clip.h = static_cast<int>(std::ceil(px.getMaxY())) - clip.y;
    std::vector<PixelRect>& clips = currentClips();
    // The new clip is cut to the one around it, so nesting can only narrow the area. The outermost
    // limit is the viewport, or the full target.
    PixelRect outer = clips.empty() ? (targets_.empty() ? viewport_ : PixelRect{0, 0, targets_.back().texture->width(),
                                                                                targets_.back().texture->height()})
                                    : clips.back();
    int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
    int x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
    // Clips that do not overlap give a zero size and are still pushed, so that each pushClip keeps
    // its matching popClip.
    clips.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    // The batch was drawn under the inner clip and must go out before that clip is removed.
    flush();
    std::vector<PixelRect>& clips = currentClips();
    if (!clips.empty()) clips.pop_back();
    applyClip();
}

// Vertices come in world space, with texture coordinates relative to the picture. An empty call
// returns before the texture test, so it does not break the batch.
void Renderer::drawTriangles(GpuTexture* texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // A packed picture draws from its page, so neighbours on the page batch.
    GpuTexture* device = texture ? texture->device() : nullptr;
    if (device != batchTexture_ || !(blend == batchBlend_)) {
        flush();
        batchTexture_ = device;
        batchBlend_ = blend;
    }
    const AffineTransform& p = currentProjection();
    // Indices are shifted by the vertices already in the batch: a second quad has base 4, so
    // 0,1,2,2,1,3 becomes 4,5,6,6,5,7.
    int base = static_cast<int>(batchVertices_.size());
    if (texture && texture->isPacked()) {
        // Maps the picture's 0..1 coordinates to its part of the page: with u0 0.25 and us 0.125,
        // u 0.5 becomes 0.3125.
        const float u0 = texture->u0_, v0 = texture->v0_, us = texture->uScale_, vs = texture->vScale_;
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            batchVertices_.push_back(DeviceVertex{p.a * v.position.x + p.c * v.position.y + p.tx,
                                                  p.b * v.position.x + p.d * v.position.y + p.ty, v.color.r,
                                                  v.color.g, v.color.b, v.color.a, u0 + v.texCoord.x * us,
                                                  v0 + v.texCoord.y * vs});
        }
    } else {
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            batchVertices_.push_back(DeviceVertex{p.a * v.position.x + p.c * v.position.y + p.tx,
                                                  p.b * v.position.x + p.d * v.position.y + p.ty, v.color.r,
                                                  v.color.g, v.color.b, v.color.a, v.texCoord.x, v.texCoord.y});
        }
    }
    if (inFrame_) stats_.triangles += indexCount / 3;
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        if (index < 0 || index >= vertexCount) continue;  // a bad index never reaches the device
        batchIndices_.push_back(base + index);
    }
}

void Renderer::drawQuad(GpuTexture* texture, BlendFunc blend, const Vertex corners[4]) {
    // Two triangles sharing the edge 1-2, so the corners must come row by row, as drawSolidRect
    // lists them, and not around the outline.
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    if (inFrame_) ++stats_.sprites;
    drawTriangles(texture, blend, corners, 4, kQuad, 6);
}

void Renderer::drawSolidRect(const Rect& rect, const AffineTransform& toWorld, Color4B color, BlendFunc blend) {
    Vertex v[4];
    Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                       {rect.getMaxX(), rect.getMinY()},
                       {rect.getMinX(), rect.getMaxY()},
                       {rect.getMaxX(), rect.getMaxY()}};
    for (int i = 0; i < 4; ++i) v[i] = Vertex{toWorld.apply(corners[i]), color, {0, 0}};
    drawQuad(nullptr, blend, v);
}

void Renderer::flush() {
    if (batchIndices_.empty()) {
        // Vertices can be left without indices when all of those were out of range. Clearing them
        // lets the next batch start at base 0.
        batchVertices_.clear();
        return;
    }
    if (inFrame_) {
        ++stats_.drawCalls;
        // Counts distinct textures for the statistics; untextured drawing counts as one, under
        // null.
        if (std::find(drawnTextures_.begin(), drawnTextures_.end(), batchTexture_) == drawnTextures_.end()) {
            drawnTextures_.push_back(batchTexture_);
        }
    }
    if (holding_) {
        FrameOp op;
        op.kind = FrameOp::Kind::Draw;
        op.texture = batchTexture_;
        op.blend = batchBlend_;
        // The offsets are taken before the data is appended. The indices stay relative to
        // firstVertex, which is why replay passes a shifted vertex pointer.
        op.firstVertex = held_.vertices.size();
        op.vertexCount = batchVertices_.size();
        op.firstIndex = held_.indices.size();
        op.indexCount = batchIndices_.size();
        held_.ops.push_back(op);
        held_.vertices.insert(held_.vertices.end(), batchVertices_.begin(), batchVertices_.end());
        held_.indices.insert(held_.indices.end(), batchIndices_.begin(), batchIndices_.end());
    } else {
        changed_ = true;
        submit(batchTexture_, batchBlend_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
               batchIndices_.data(), static_cast<int>(batchIndices_.size()));
        ++batches_;
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

// ---- frames -----------------------------------------------------------------

bool Renderer::FrameOp::operator==(const FrameOp& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        // The rectangle counts only when hasRect is set, as otherwise it was never filled in.
        case Kind::Clear: return color == o.color && hasRect == o.hasRect && (!hasRect || rect == o.rect);
        case Kind::Clip: return hasRect == o.hasRect && (!hasRect || rect == o.rect);
        case Kind::Draw:
            return texture == o.texture && blend == o.blend && firstVertex == o.firstVertex &&
                   vertexCount == o.vertexCount && firstIndex == o.firstIndex && indexCount == o.indexCount;
    }
    return false;
}

bool Renderer::HeldFrame::sameAs(const HeldFrame& other) const {
    if (ops != other.ops || vertices.size() != other.vertices.size() || indices != other.indices) return false;
    // Compares bytes, not float values: 0 and -0 differ, which costs no more than sending the
    // frame again. The empty test keeps null pointers away from memcmp.
    return vertices.empty() ||
           std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(DeviceVertex)) == 0;
}

// Calls the device directly instead of setClip and clearDevice, which could record the operations
// again. The textures named in the frame must still exist.
void Renderer::replay(const HeldFrame& frame) {
    for (const FrameOp& op : frame.ops) {
        switch (op.kind) {
            case FrameOp::Kind::Clear: deviceClear(op.color, op.hasRect ? &op.rect : nullptr); break;
            case FrameOp::Kind::Clip: deviceSetClip(op.hasRect ? &op.rect : nullptr); break;
            case FrameOp::Kind::Draw:
                submit(op.texture, op.blend, frame.vertices.data() + op.firstVertex, static_cast<int>(op.vertexCount),
                       frame.indices.data() + op.firstIndex, static_cast<int>(op.indexCount));
                ++batches_;
                break;
        }
    }
}

void Renderer::stopHolding() {
    if (!holding_) return;
    flush();  // the pending batch joins what is held
    // After the flush, so the batch was recorded last, and before the replay. From here the rest
    // of the frame goes straight to the device.
    holding_ = false;
    replay(held_);
    held_.clear();
    changed_ = true;
}

void Renderer::beginFrame() {
    // Drawing done between frames goes to the device now and is not counted in the new frame's
    // statistics.
    flush();
    if (atlas_) atlas_->dropEmptyPages();
    inFrame_ = true;
    // Holding starts only when drawing to the screen; a frame begun inside a target is sent as it
    // is drawn.
    holding_ = skipUnchanged_ && targets_.empty();
    held_.clear();
    stats_ = FrameStats{};
    // Uploads made since the previous beginFrame, including those between the two frames.
    stats_.uploads = uploads_;
    uploads_ = 0;
    drawnTextures_.clear();
}

// Returns true when the frame reached the device, and false when it matched the last one and
// nothing was sent.
bool Renderer::endFrame() {
    flush();
    inFrame_ = false;
    stats_.texturesDrawn = static_cast<int>(drawnTextures_.size());
    lastStats_ = stats_;
    if (!holding_) {
        // Sent as it was drawn: there is no picture to compare the next one with.
        lastSent_.clear();
        changed_ = true;
        return true;
    }
    holding_ = false;
    // changed_ covers what the recorded operations cannot show, such as new pixels in a texture or
    // direct drawing outside the frame.
    if (!changed_ && held_.sameAs(lastSent_)) {
        held_.clear();
        return false;
    }
    replay(held_);
    // The swap keeps this frame for the next comparison without copying its vectors.
    std::swap(lastSent_, held_);
    held_.clear();
    changed_ = false;
    return true;
}

// Rebuilds the last held frame as one mesh for a single texture, `onto`. Clears, clips and blends
// are left out, and the result is empty if the last frame was not held.
void Renderer::copyLastFrame(const GpuTexture& onto, std::vector<DeviceVertex>& vertices,
                             std::vector<int>& indices) const {
    vertices = lastSent_.vertices;
    indices.clear();
    for (const FrameOp& op : lastSent_.ops) {
        if (op.kind != FrameOp::Kind::Draw) continue;
        if (op.texture != &onto) {
            // Rescales so that coordinates keep their texel position: a 64 wide texture against a
            // 256 wide one gives 0.25, so u 1 becomes 0.25, still texel 64. Untextured draws
            // collapse to 0,0.
            float su = op.texture ? static_cast<float>(op.texture->width()) / static_cast<float>(onto.width()) : 0;
            float sv = op.texture ? static_cast<float>(op.texture->height()) / static_cast<float>(onto.height()) : 0;
            for (std::size_t i = op.firstVertex; i < op.firstVertex + op.vertexCount; ++i) {
                vertices[i].u *= su;
                vertices[i].v *= sv;
            }
        }
        for (std::size_t i = 0; i < op.indexCount; ++i) {
            // Held indices are relative to their own draw; in the joined mesh they need its start
            // added, so index 2 of a draw starting at vertex 4 becomes 6.
            indices.push_back(static_cast<int>(op.firstVertex) + lastSent_.indices[op.firstIndex + i]);
        }
    }
}

bool Renderer::readPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba) {
    // Held drawing has not reached the device yet and would be missing from the pixels read.
    stopHolding();
    flush();
    return deviceReadPixels(area, rgba);
}

void Renderer::present() {
    // Sends what was drawn after endFrame. Inside a held frame this would only add to the recorded
    // list, so endFrame has to come first.
    flush();
    devicePresent();
}

}  // namespace eng
