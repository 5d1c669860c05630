#pragma once
// An off-screen picture that nodes are drawn into, shown as a quad centred
// on the node's position. It starts transparent.
//
// The picture is kept in memory and every node drawn into it is combined
// there, pixel by pixel, with the node's blend function. That way the two
// blends the game needs besides plain alpha blending look the same on every
// drawing device, including the software one, which has no custom blends:
//   (zero, one minus source alpha)  erases where the node is opaque
//                                    (the spotlight's hole, the scratch card's brush);
//   (source alpha, one)             adds light.
// Each drawn node is first drawn alone into a scratch target with plain
// alpha blending, read back, and combined; only the node's bounding area is
// read back.

#include <cstdint>

#include "engine/core/Image.h"
#include "engine/core/Node.h"

namespace eng {

class Texture2D;

class RenderTexture : public Node {
public:
    // Pixels are 32-bit RGBA; one pixel is one design point.
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height);

    // Drawing happens between begin and end; the result is shown from the
    // next frame on (the picture goes to the drawing device once per frame).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    void clear(float r, float g, float b, float a);

    // Draws the node (with its children) into the picture, placed by its own
    // position as if the picture were the screen, combined with the node's
    // blend function (sprites and colour layers; others draw as plain alpha).
    void drawNode(Node* node);
    void drawNode(Node* node, const BlendFunc& blend);

    int getPixelsWide() const { return canvas_.width(); }
    int getPixelsHigh() const { return canvas_.height(); }
    // The picture as it is now (RGBA, straight alpha, rows top to bottom).
    const Image& getImage() const { return canvas_; }
    Image::Pixel pixelAt(int x, int y) const { return canvas_.pixelAt(x, y); }  // (0,0) top-left
    bool saveToFile(const std::string& pngPath) const { return canvas_.savePNG(pngPath); }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // Combines premultiplied source pixels into a straight-alpha picture with
    // a blend function; exposed for the tests of the blend rules.
    static void compose(Image& canvas, int x0, int y0, const std::uint8_t* premultipliedRgba, int w, int h,
                        const BlendFunc& blend);

private:
    void upload();
    Image canvas_;
    Texture2D* texture_ = nullptr;  // what is shown; retained
    Texture2D* scratch_ = nullptr;  // where nodes are drawn alone; retained
    bool drawing_ = false;
    bool dirty_ = false;
};

}  // namespace eng
