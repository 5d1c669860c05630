#include "engine/core/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/WritableFile.h"
#include "engine/core/Director.h"
#include "engine/core/PictureHeader.h"

namespace eng {

Image::Image(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

bool Image::initWithFile(const std::string& name) {
    auto bytes = FileUtils::getInstance().getFileData(name);
    if (!bytes) {
        log("image: cannot read %s", name.c_str());
        return false;
    }
    std::string why;
    if (!decode(bytes->data(), bytes->size(), why)) {
        log("image: %s is not a picture I can read: %s", name.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::initWithEncodedData(const void* bytes, std::size_t length) {
    std::string why;
    return decode(bytes, length, why);
}

bool Image::decode(const void* bytes, std::size_t length, std::string& why) {
    if (!bytes || length == 0) {
        why = "the file is empty";
        return false;
    }
    if (length > static_cast<std::size_t>(INT32_MAX)) {
        why = "the file is too large";
        return false;
    }
    // The size the header claims is checked before anything is decoded: a
    // few bytes can claim gigabytes of pixels.
    PictureLimits limits;
    limits.maxSide = Director::getInstance()->getMaxTextureSide();
    if (std::optional<PictureSize> claimed = pictureSizeFromHeader(bytes, length)) {
        why = limits.refusal(*claimed);
        if (!why.empty()) return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        why = IMG_GetError();
        if (why.empty()) why = "the decoder gave no reason";
        return false;
    }
    // Formats without a header read above are held to the same limits.
    why = limits.refusal({loaded->w, loaded->h});
    if (!why.empty()) {
        SDL_FreeSurface(loaded);
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = SDL_GetError();
        return false;
    }
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(width_) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return true;
}

bool Image::savePNG(const std::string& path) const {
    if (empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                                              height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    eng::WritableFile file = openWritableFile(path, WriteMode::Replace);
    SDL_RWops* out = file ? SDL_RWFromFP(file.get(), SDL_FALSE) : nullptr;
    bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    ok = ok && std::fflush(file.get()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Image::Pixel Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel{0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

void Image::makeOpaque() {
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void Image::setPixel(int x, int y, Pixel px) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
}

}  // namespace eng
