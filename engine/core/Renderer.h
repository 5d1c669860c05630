#pragma once
// The one drawing interface of the engine. Nodes hand it triangles in design
// points; it maps them to pixels of the current target (the screen's
// letterboxed design area, or a texture being drawn into) and batches
// consecutive triangles that share a texture and a blend function into one
// backend call.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

// A picture living on the drawing device. Made only by a Renderer.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    bool isTarget() const { return target_; }

protected:
    GpuTexture(int w, int h, bool target) : width_(w), height_(h), target_(target) {}

private:
    int width_;
    int height_;
    bool target_;
};

// One corner of a triangle, in design points, with its colour and texture
// coordinates (0..1 across the texture).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// Same corner after mapping to target pixels; laid out as the backend wants.
struct DeviceVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // y counted from the top, in pixels
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // ---- textures -------------------------------------------------------
    // `rgba` holds w*h pixels of 4 bytes (straight alpha), rows top to
    // bottom; null leaves the texture transparent. Null when the device
    // cannot make it.
    virtual std::unique_ptr<GpuTexture> createTexture(int w, int h, const std::uint8_t* rgba) = 0;
    // A texture that can be drawn into (beginTarget) and then drawn.
    virtual std::unique_ptr<GpuTexture> createTargetTexture(int w, int h) = 0;
    // Replaces all pixels of a texture made by createTexture.
    virtual bool updateTexture(GpuTexture& texture, const std::uint8_t* rgba) = 0;
    // Smooth (linear) or sharp (nearest) sampling when scaled.
    virtual void setTextureSmooth(GpuTexture& texture, bool smooth) = 0;

    // ---- targets --------------------------------------------------------
    // Draws that follow go into `target`, whose area is `points` design
    // points wide and high (mapped onto the whole texture, y up). Targets
    // nest; endTarget() returns to the previous one.
    void beginTarget(GpuTexture& target, Size points);
    void endTarget();
    bool isDrawingToTarget() const { return !targets_.empty(); }

    // Clears the current target (the whole frame when drawing to the
    // screen: the bars become black, the design area `color`).
    void clear(Color4B color);
    // Sets every pixel of `area` (device pixels of the current target, rows
    // from the top) to `color` exactly, alpha included.
    void clearArea(Color4B color, const PixelRect& area);

    // ---- drawing --------------------------------------------------------
    // Null texture: plain coloured triangles.
    void drawTriangles(GpuTexture* texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(GpuTexture* texture, BlendFunc blend, const Vertex corners[4]);
    void drawSolidRect(const Rect& rect, const AffineTransform& toWorld, Color4B color,
                       BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);

    // Only the part of the current target inside `rect` (design points,
    // after `toWorld`) is drawn until popClip(). Clips intersect as they nest.
    void pushClip(const Rect& rect, const AffineTransform& toWorld);
    void popClip();

    // Sends the pending batch to the device.
    void flush();
    // A texture is about to be destroyed: draw what still uses it.
    void forgetTexture(const GpuTexture* texture) {
        if (texture == batchTexture_) {
            flush();
            batchTexture_ = nullptr;
        }
    }

    // ---- screen ---------------------------------------------------------
    // Pixel size of the screen and where the design area sits in it.
    void setScreen(int pixelWidth, int pixelHeight, PixelRect designViewport, Size designSize);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    const PixelRect& designViewport() const { return viewport_; }

    // Pixels of the current target (RGBA, rows top to bottom). Flushes first.
    virtual bool readPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba) = 0;
    // Called once a frame is complete (window: swap; headless: nothing).
    virtual void present() = 0;

    // Batches sent to the device since resetStats(), for the benchmark.
    int batchesSubmitted() const { return batches_; }
    void resetStats() { batches_ = 0; }

protected:
    // One batch: indexed triangles with a single texture and blend.
    virtual void submit(GpuTexture* texture, BlendFunc blend, const std::vector<DeviceVertex>& vertices,
                        const std::vector<int>& indices) = 0;
    virtual void deviceSetTarget(GpuTexture* target) = 0;  // null = screen
    virtual void deviceSetClip(const PixelRect* clip) = 0;  // null = none
    virtual void deviceClear(Color4B color, const PixelRect* area) = 0;  // null area = whole target

private:
    struct TargetState {
        GpuTexture* texture;
        AffineTransform toPixels;
        std::vector<PixelRect> clips;
    };
    AffineTransform& currentProjection();
    std::vector<PixelRect>& currentClips();
    void applyClip();

    std::vector<TargetState> targets_;
    AffineTransform screenProjection_;
    std::vector<PixelRect> screenClips_;
    int screenW_ = 0, screenH_ = 0;
    PixelRect viewport_;
    Size designSize_;

    GpuTexture* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
    std::vector<DeviceVertex> batchVertices_;
    std::vector<int> batchIndices_;
    int batches_ = 0;
};

}  // namespace eng
