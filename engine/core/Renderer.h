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

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // y counted from the top, in pixels
    constexpr bool operator==(const PixelRect&) const = default;
};

// Device textures alive and the memory they take, shared by a renderer and
// the textures it made (which may outlive it).
struct TextureMemory {
    int textures = 0;
    std::int64_t bytes = 0;
};

// A picture living on the drawing device. Made only by a Renderer. A small
// picture may be packed with others on one larger device texture (a page):
// it then names that page as its device() and where on it its pixels sit.
class GpuTexture {
public:
    virtual ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    bool isTarget() const { return target_; }

    GpuTexture* device() { return page_ ? page_ : this; }
    bool isPacked() const { return page_ != nullptr; }
    bool isSmooth() const { return smooth_; }

protected:
    GpuTexture(int w, int h, bool target) : width_(w), height_(h), target_(target) {}
    // For packed pictures: the page and the picture's corner and extent on
    // it, in the page's texture coordinates. Null page: a texture of its own.
    void placeOn(GpuTexture* page, float u0, float v0, float uScale, float vScale) {
        page_ = page;
        u0_ = u0;
        v0_ = v0;
        uScale_ = uScale;
        vScale_ = vScale;
    }

private:
    friend class Renderer;
    int width_;
    int height_;
    bool target_;
    bool smooth_ = true;
    GpuTexture* page_ = nullptr;
    float u0_ = 0, v0_ = 0, uScale_ = 1, vScale_ = 1;
    std::shared_ptr<TextureMemory> memory_;  // set on device textures only
};

class TextureAtlas;

// What the last drawn frame cost, for the frame statistics.
struct FrameStats {
    int drawCalls = 0;
    int sprites = 0;         // quads
    int triangles = 0;
    int texturesDrawn = 0;   // distinct device textures the frame drew from
    int uploads = 0;         // textures made or given new pixels since the frame before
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

class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    // ---- textures -------------------------------------------------------
    // `rgba` holds w*h pixels of 4 bytes (straight alpha), rows top to
    // bottom; null leaves the texture transparent. Null when the device
    // cannot make it.
    std::unique_ptr<GpuTexture> createTexture(int w, int h, const std::uint8_t* rgba);
    // The same, but a small picture shares a page with others so that
    // pictures drawn together batch (loaded pictures, through the cache).
    std::unique_ptr<GpuTexture> createPackedTexture(int w, int h, const std::uint8_t* rgba);
    // A texture that can be drawn into (beginTarget) and then drawn.
    std::unique_ptr<GpuTexture> createTargetTexture(int w, int h);
    // Replaces all pixels of a texture made by createTexture or createPackedTexture.
    bool updateTexture(GpuTexture& texture, const std::uint8_t* rgba);
    // Smooth (linear) or sharp (nearest) sampling when scaled.
    void setTextureSmooth(GpuTexture& texture, bool smooth);
    // Off: createPackedTexture makes textures of their own (to compare).
    void setPacking(bool on) { packing_ = on; }
    bool isPacking() const { return packing_; }
    int atlasPages() const;
    const TextureMemory& textureMemory() const { return *memory_; }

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
    void forgetTexture(const GpuTexture* texture);

    // ---- frames ---------------------------------------------------------
    // A frame of the screen: between beginFrame and endFrame the screen's
    // clears, clips and batches are held back. endFrame sends them and
    // returns true, or, when they are exactly those of the last frame sent
    // and no texture changed since, drops them and returns false: the
    // screen already shows that picture. Anything else done meanwhile
    // (drawing into a target, reading pixels, changing a texture) sends what
    // is held at once and makes the frame count as changed.
    void beginFrame();
    bool endFrame();
    // The next frame is sent even if it looks the same (the window was
    // uncovered or resized).
    void invalidate() { changed_ = true; }
    // Off: every frame is sent.
    void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    const FrameStats& lastFrameStats() const { return lastStats_; }
    // Every triangle the last sent frame drew, as one list, for drawing the
    // same geometry raw from `onto` alone (benchmarks): triangles of other
    // textures get coordinates of an area of `onto` as many pixels large as
    // their own texture. Empty when that frame was not held back.
    void copyLastFrame(const GpuTexture& onto, std::vector<DeviceVertex>& vertices, std::vector<int>& indices) const;

    // ---- screen ---------------------------------------------------------
    // Pixel size of the screen and where the design area sits in it.
    void setScreen(int pixelWidth, int pixelHeight, PixelRect designViewport, Size designSize);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    const PixelRect& designViewport() const { return viewport_; }

    // Pixels of the current target (RGBA, rows top to bottom). Flushes first.
    bool readPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba);
    // Called once a frame is complete (window: swap; headless: nothing).
    void present();

    // Largest side of a texture this renderer can hold (0: no limit).
    int maxTextureSize() const { return deviceMaxTextureSize(); }

    // Batches sent to the device since resetStats(), for the benchmark.
    int batchesSubmitted() const { return batches_; }
    void resetStats() { batches_ = 0; }

protected:
    virtual std::unique_ptr<GpuTexture> deviceCreateTexture(int w, int h, const std::uint8_t* rgba) = 0;
    virtual std::unique_ptr<GpuTexture> deviceCreateTargetTexture(int w, int h) = 0;
    // `area` of a texture made by deviceCreateTexture; `pitch` bytes a row.
    virtual bool deviceUpdateTexture(GpuTexture& texture, const PixelRect& area, const std::uint8_t* rgba,
                                     int pitch) = 0;
    virtual void deviceSetTextureSmooth(GpuTexture& texture, bool smooth) = 0;
    // Largest side of a texture (0: no limit).
    virtual int deviceMaxTextureSize() const = 0;
    // One batch: indexed triangles with a single texture and blend.
    virtual void submit(GpuTexture* texture, BlendFunc blend, const DeviceVertex* vertices, int vertexCount,
                        const int* indices, int indexCount) = 0;
    virtual void deviceSetTarget(GpuTexture* target) = 0;  // null = screen
    virtual void deviceSetClip(const PixelRect* clip) = 0;  // null = none
    virtual void deviceClear(Color4B color, const PixelRect* area) = 0;  // null area = whole target
    virtual bool deviceReadPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba) = 0;
    virtual void devicePresent() = 0;

private:
    friend class TextureAtlas;
    struct TargetState {
        GpuTexture* texture;
        AffineTransform toPixels;
        std::vector<PixelRect> clips;
    };
    // A screen operation held back during a frame.
    struct FrameOp {
        enum class Kind { Clear, Clip, Draw } kind = Kind::Draw;
        GpuTexture* texture = nullptr;  // Draw
        BlendFunc blend;                // Draw
        Color4B color;                  // Clear
        bool hasRect = false;           // Clear: area; Clip: clip
        PixelRect rect;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const FrameOp& o) const;
    };
    struct HeldFrame {
        std::vector<FrameOp> ops;
        std::vector<DeviceVertex> vertices;
        std::vector<int> indices;
        void clear() {
            ops.clear();
            vertices.clear();
            indices.clear();
        }
        bool sameAs(const HeldFrame& other) const;
    };

    AffineTransform& currentProjection();
    std::vector<PixelRect>& currentClips();
    void applyClip();
    void setClip(const PixelRect* clip);
    void clearDevice(Color4B color, const PixelRect* area);
    void track(GpuTexture& texture);
    // Sends what the frame holds and lets the rest of it go straight to the device.
    void stopHolding();
    void replay(const HeldFrame& frame);
    void textureChanged();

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

    std::shared_ptr<TextureMemory> memory_;
    std::unique_ptr<TextureAtlas> atlas_;
    bool packing_ = true;

    bool inFrame_ = false;
    bool holding_ = false;   // screen operations of this frame held back
    bool changed_ = true;    // something reached the device outside the held frame
    bool skipUnchanged_ = true;
    HeldFrame held_;
    HeldFrame lastSent_;
    FrameStats stats_;
    FrameStats lastStats_;
    int uploads_ = 0;
    std::vector<const GpuTexture*> drawnTextures_;
};

}  // namespace eng
