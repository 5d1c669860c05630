#pragma once
// One TrueType font at one pixel size: measures and rasterises lines of text
// (SDL_ttf underneath; nothing of it shows here).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Image.h"

namespace eng {

class Font {
public:
    // Null, with the reason in `error`, when the bytes are not a font.
    static std::unique_ptr<Font> open(std::string fileBytes, int pixelSize, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float measure(std::string_view utf8) const;  // width in points
    int lineSkip() const;                        // distance between baselines of two lines
    int height() const;
    // White text with its coverage in alpha, `width` × lineSkip() pixels.
    bool renderLine(std::string_view utf8, Image& out) const;

private:
    Font() = default;
    std::string data_;  // the font file stays in memory while the font is open
    void* handle_ = nullptr;
};

}  // namespace eng
