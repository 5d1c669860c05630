#pragma once
// The text form of bitmap-font descriptors (.fnt): "info", "common", "page",
// "char" and "kerning" lines of key=value pairs. Parsing only; the label that
// draws with it is BitmapLabel.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // rectangle on the page, y down
    int xOffset = 0, yOffset = 0;             // from the pen position and the line top
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFontData {
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::map<int, std::string> pages;  // page id -> picture path, as written in the file
    std::map<char32_t, BitmapGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;

    const BitmapGlyph* glyph(char32_t c) const {
        auto it = glyphs.find(c);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerning(char32_t first, char32_t second) const {
        auto it = kernings.find({first, second});
        return it == kernings.end() ? 0 : it->second;
    }
};

struct BitmapFontParseResult {
    std::optional<BitmapFontData> font;
    std::string error;  // "line N: what", empty on success
};

BitmapFontParseResult parseBitmapFont(std::string_view text);

// The page picture's path for a page file named in a descriptor at fntPath:
// page files are relative to the descriptor's folder.
std::string bitmapFontPagePath(const std::string& fntPath, const std::string& pageFile);

}  // namespace eng
