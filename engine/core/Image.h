#pragma once
// A decoded picture in memory: RGBA, straight alpha, rows top to bottom.
// Decoding touches no drawing device, so it may run on a worker thread.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent black

    // Reads through FileUtils (search paths). False, with a log line, when
    // the file is missing or not a picture.
    bool initWithFile(const std::string& name);
    // PNG or JPEG, from bytes. A
    // picture larger than the renderer's texture limit or the pixel budget
    // (PictureLimits) is refused from its header, before decoding.
    bool initWithEncodedData(const void* bytes, std::size_t length);
    bool initWithRawData(const std::uint8_t* rgba, int width, int height);

    bool savePNG(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* data() { return pixels_.data(); }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    struct Pixel {
        std::uint8_t r, g, b, a;
    };
    Pixel pixelAt(int x, int y) const;  // (0,0) = top-left
    void setPixel(int x, int y, Pixel p);
    // Every pixel fully opaque: a picture of the screen, whose alpha is
    // only what blending left in the frame buffer.
    void makeOpaque();

private:
    bool decode(const void* bytes, std::size_t length, std::string& error);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
