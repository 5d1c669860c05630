#pragma once
// Open TrueType fonts by file and size, shared by every label. A font name
// that is not a readable file (a system font name such as "Marker Felt")
// falls back to the bundled font, with one log line per name.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Image.h"

namespace eng {

class Font;

class FontCache {
public:
    static FontCache& getInstance();
    static constexpr const char* kBundledFont = "fonts/cartoon.ttf";

    // Null when neither the font nor the bundled font can be opened.
    Font* font(const std::string& name, float size);
    // Which file a font name resolves to ("" when none).
    std::string resolve(const std::string& name);
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    std::map<std::string, std::string> resolved_;
};

// One font at one pixel size.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float measure(std::string_view utf8) const;  // width in points
    int lineSkip() const;                        // distance between baselines of two lines
    int height() const;
    // White text with its coverage in alpha, `width` × lineSkip() pixels.
    bool renderLine(std::string_view utf8, Image& out) const;

private:
    friend class FontCache;
    Font() = default;
    std::string data_;  // the font file stays in memory while the font is open
    void* handle_ = nullptr;
};

}  // namespace eng
