#pragma once
// Drawing a rectangle of a texture onto a rectangle of node space, the step
// that labels, nine-slice pictures, particles and tiled effects share.

#include "engine/core/Geometry.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"

namespace eng {

// `local` in node space (y up); `pixels` in texture pixels (origin top-left).
// A null texture draws a plain coloured rectangle.
inline void drawTextureRect(Renderer& renderer, const AffineTransform& toWorld, Texture2D* texture,
                            const Rect& pixels, const Rect& local, Color4B color, BlendFunc blend) {
    float w = texture ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    float h = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    float u0 = texture ? pixels.getMinX() / w : 0, u1 = texture ? pixels.getMaxX() / w : 1;
    float v0 = texture ? pixels.getMinY() / h : 0, v1 = texture ? pixels.getMaxY() / h : 1;
    Vertex corners[4] = {
        {toWorld.apply(Vec2(local.getMinX(), local.getMinY())), color, Vec2(u0, v1)},
        {toWorld.apply(Vec2(local.getMaxX(), local.getMinY())), color, Vec2(u1, v1)},
        {toWorld.apply(Vec2(local.getMinX(), local.getMaxY())), color, Vec2(u0, v0)},
        {toWorld.apply(Vec2(local.getMaxX(), local.getMaxY())), color, Vec2(u1, v0)},
    };
    renderer.drawQuad(texture ? texture->gpu() : nullptr, blend, corners);
}

inline Color4B displayedColor(const Node& node) {
    Color3B c = node.getDisplayedColor();
    return Color4B(c, node.getDisplayedOpacity());
}

}  // namespace eng
