#include "engine/core/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

AffineTransform& Renderer::currentProjection() {
    return targets_.empty() ? screenProjection_ : targets_.back().toPixels;
}

std::vector<PixelRect>& Renderer::currentClips() { return targets_.empty() ? screenClips_ : targets_.back().clips; }

void Renderer::setScreen(int pixelWidth, int pixelHeight, PixelRect designViewport, Size designSize) {
    flush();
    screenW_ = pixelWidth;
    screenH_ = pixelHeight;
    viewport_ = designViewport;
    designSize_ = designSize;
    float s = designSize.width > 0 ? static_cast<float>(designViewport.w) / designSize.width : 1.0f;
    screenProjection_ = {s, 0, 0, -s, static_cast<float>(designViewport.x),
                         static_cast<float>(designViewport.y) + designSize.height * s};
    if (targets_.empty()) applyClip();
}

void Renderer::beginTarget(GpuTexture& target, Size points) {
    flush();
    float sx = points.width > 0 ? static_cast<float>(target.width()) / points.width : 1.0f;
    float sy = points.height > 0 ? static_cast<float>(target.height()) / points.height : 1.0f;
    targets_.push_back(TargetState{&target, {sx, 0, 0, -sy, 0, static_cast<float>(target.height())}, {}});
    deviceSetTarget(&target);
    applyClip();
}

void Renderer::endTarget() {
    if (targets_.empty()) return;
    flush();
    targets_.pop_back();
    deviceSetTarget(targets_.empty() ? nullptr : targets_.back().texture);
    applyClip();
}

void Renderer::applyClip() {
    std::vector<PixelRect>& clips = currentClips();
    if (!clips.empty()) {
        deviceSetClip(&clips.back());
    } else if (targets_.empty()) {
        // On the screen nothing is drawn over the bars.
        deviceSetClip(&viewport_);
    } else {
        deviceSetClip(nullptr);
    }
}

void Renderer::clear(Color4B color) {
    flush();
    if (targets_.empty()) {
        deviceClear(Color4B(0, 0, 0, 255), nullptr);
        deviceClear(color, &viewport_);
    } else {
        deviceClear(color, nullptr);
    }
}

void Renderer::clearArea(Color4B color, const PixelRect& area) {
    flush();
    deviceClear(color, &area);
}

void Renderer::pushClip(const Rect& rect, const AffineTransform& toWorld) {
    flush();
    Rect px = (currentProjection() * toWorld).applyToRect(rect);
    PixelRect clip{static_cast<int>(std::floor(px.getMinX())), static_cast<int>(std::floor(px.getMinY())), 0, 0};
    clip.w = static_cast<int>(std::ceil(px.getMaxX())) - clip.x;
    clip.h = static_cast<int>(std::ceil(px.getMaxY())) - clip.y;
    std::vector<PixelRect>& clips = currentClips();
    PixelRect outer = clips.empty() ? (targets_.empty() ? viewport_ : PixelRect{0, 0, targets_.back().texture->width(),
                                                                                targets_.back().texture->height()})
                                    : clips.back();
    int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
    int x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
    clips.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void Renderer::popClip() {
    flush();
    std::vector<PixelRect>& clips = currentClips();
    if (!clips.empty()) clips.pop_back();
    applyClip();
}

void Renderer::drawTriangles(GpuTexture* texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (texture != batchTexture_ || !(blend == batchBlend_)) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    const AffineTransform& p = currentProjection();
    int base = static_cast<int>(batchVertices_.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        batchVertices_.push_back(DeviceVertex{p.a * v.position.x + p.c * v.position.y + p.tx,
                                              p.b * v.position.x + p.d * v.position.y + p.ty, v.color.r, v.color.g,
                                              v.color.b, v.color.a, v.texCoord.x, v.texCoord.y});
    }
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        if (index < 0 || index >= vertexCount) continue;  // a bad index never reaches the device
        batchIndices_.push_back(base + index);
    }
}

void Renderer::drawQuad(GpuTexture* texture, BlendFunc blend, const Vertex corners[4]) {
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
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
        batchVertices_.clear();
        return;
    }
    submit(batchTexture_, batchBlend_, batchVertices_, batchIndices_);
    ++batches_;
    batchVertices_.clear();
    batchIndices_.clear();
}

}  // namespace eng
