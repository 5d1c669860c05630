/*
 * Holds pictures as four bytes a pixel and fills them from files, encoded bytes or raw pixels.
 * Both encoded paths meet in decode(), which writes the members only once every check has passed,
 * so a failed load leaves the old picture in place. The two sides and the buffer must change
 * together, because the pixel accessors test bounds against the sides alone.
 */
#include "engine/core/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/decode/PictureCodec.h"
#include "engine/decode/PictureHeader.h"

namespace eng {

// Negative sides become 0. The product is taken in size_t so that large sides do not overflow int.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

bool Image::initWithFile(const std::string& name) {
    auto bytes = FileUtils::getInstance().getFileData(name);
    if (!bytes) {
        log("image: cannot read %s", name.c_str());
        return false;
    }
    std::string error;
    if (!decode(bytes->data(), bytes->size(), error)) {
        log("image: %s is not a picture I can read: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The reason for a failure is dropped here; initWithFile is the one that logs it.
bool Image::initWithEncodedData(const void* bytes, std::size_t length) {
    std::string error;
    return decode(bytes, length, error);
}

bool Image::decode(const void* bytes, std::size_t length, std::string& error) {
    if (!bytes || length == 0) {
        error = "the file is empty";
        return false;
    }
    // The size the header claims is checked before anything is decoded: a
    // few bytes can claim gigabytes of pixels.
    PictureLimits limits;
    limits.maxSide = Director::getInstance()->getMaxTextureSide();
    if (std::optional<PictureSize> claimed = pictureSizeFromHeader(bytes, length)) {
        error = limits.refusal(*claimed);
        if (!error.empty()) return false;
    }
    error = pngChunkProblem(bytes, length);
    if (!error.empty()) return false;
    codec::DecodedPicture picture;
    if (!codec::decodePicture(bytes, length, picture, error)) {
        if (error.empty()) error = "the decoder gave no reason";
        return false;
    }
    // Formats whose header is not read above are held to the same limits.
    error = limits.refusal({picture.width, picture.height});
    if (!error.empty()) return false;
    width_ = picture.width;
    height_ = picture.height;
    pixels_ = std::move(picture.rgba);
    return true;
}

// Copies width * height * 4 bytes, so the caller's buffer must hold that many: 24 for a 2 by 3
// picture.
bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return true;
}

bool Image::savePNG(const std::string& path) const {
    return !empty() && codec::writePng(pixels_.data(), width_, height_, path);
}

// Outside the picture reads as transparent black. With width 10, pixel (3, 2) starts at byte (2 *
// 10 + 3) * 4 = 92.
Image::Pixel Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel{0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

void Image::makeOpaque() {
    // Alpha is the last byte of each pixel: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

// Overwrites all four channels without blending; a point outside is ignored.
void Image::setPixel(int x, int y, Pixel px) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

}  // namespace eng
