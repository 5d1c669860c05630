#pragma once
// Open TrueType fonts by file and size, shared by every label. A font name
// that is not a readable file (a system font name such as "Marker Felt")
// falls back to the bundled font, with one log line per name.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/decode/Font.h"

namespace eng {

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

// True when a label font names a font file (.ttf/.otf/.ttc) rather than a
// system font name, which falls back to the bundled font.
bool isFontFileName(const std::string& font);

}  // namespace eng
