/*
 * Wraps an SDL_ttf font handle to measure and draw single lines of UTF-8 text. Opening starts the
 * library on first use and ties the handle to a font file held in memory; measuring and drawing
 * then go through that handle. Drawing converts SDL's surface to tightly packed RGBA rows in an
 * Image.
 */
#include "engine/decode/Font.h"

#include <SDL_ttf.h>

#include <cstring>

namespace eng {

namespace {

bool ensureTtf(std::string& error) {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* ttf(void* handle) { return static_cast<TTF_Font*>(handle); }

}  // namespace

std::unique_ptr<Font> Font::open(std::string fileBytes, int pixelSize, std::string& error) {
    if (!ensureTtf(error)) return nullptr;
    std::unique_ptr<Font> font(new Font());
    // Stored before the stream is made: SDL_RWFromConstMem doesn't copy, and SDL_ttf keeps reading
    // glyphs from this buffer while the font is open.
    font->data_ = std::move(fileBytes);
    SDL_RWops* rw = SDL_RWFromConstMem(font->data_.data(), static_cast<int>(font->data_.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    font->handle_ = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font->handle_) {
        error = TTF_GetError();
        return nullptr;
    }
    return font;
}

Font::~Font() {
    // Runs before data_ is destroyed, so the bytes outlive the handle.
    if (handle_ && TTF_WasInit()) TTF_CloseFont(ttf(handle_));
}

float Font::measure(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // A string_view need not end in a zero byte, which the C call needs.
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(ttf(handle_), s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

int Font::lineSkip() const { return TTF_FontLineSkip(ttf(handle_)); }
int Font::height() const { return TTF_FontHeight(ttf(handle_)); }

bool Font::renderLine(std::string_view utf8, Image& out) const {
    if (utf8.empty()) {
        out = Image();
        return true;
    }
    std::string s(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf(handle_), s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return false;
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad rows, making pitch larger than w * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

}  // namespace eng
