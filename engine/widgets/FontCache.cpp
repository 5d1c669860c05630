/*
 * Serves open fonts in two steps, each with its own map: a name is resolved to a file, then the
 * file and a whole pixel size select the font. The cache owns the fonts, so a returned pointer is
 * good only until clear().
 */
#include "engine/widgets/FontCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

// Judges the name alone, ignoring ASCII case: "Title.TTF" counts even if no such file exists.
bool isFontFileName(const std::string& font) {
    std::string lower;
    for (char c : font) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto endsWith = [&](const char* suffix) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() = default;

void FontCache::clear() {
    fonts_.clear();
    resolved_.clear();
}

std::string FontCache::resolve(const std::string& name) {
    auto it = resolved_.find(name);
    if (it != resolved_.end()) return it->second;
    FileUtils& files = FileUtils::getInstance();
    std::string file;
    if (!name.empty() && isFontFileName(name) && files.isFileExist(name)) {
        file = name;
    } else if (files.isFileExist(kBundledFont)) {
        log("label font \"%s\" is not a font file here; using %s", name.c_str(), kBundledFont);
        file = kBundledFont;
    } else {
        log("label font \"%s\" not found and the bundled font %s is missing: labels stay empty", name.c_str(),
            kBundledFont);
    }
    // An empty result is stored too, so a font file added later goes unnoticed until clear().
    resolved_[name] = file;
    return file;
}

Font* FontCache::font(const std::string& name, float size) {
    std::string file = resolve(name);
    if (file.empty()) return nullptr;
    // Sizes are rounded, with 1 as the least: 23.5 becomes 24 and 0.3 becomes 1. Since the key
    // holds the resolved file, different names that fall back to the bundled font share one entry
    // per size.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    auto data = FileUtils::getInstance().getFileData(file);
    if (!data) return nullptr;
    std::string error;
    std::unique_ptr<Font> font = Font::open(std::move(*data), px, error);
    if (!font) {
        log("fonts: cannot open %s at size %d: %s", file.c_str(), px, error.c_str());
        // The null entry makes later calls return at the lookup above, without another attempt or
        // log line.
        fonts_[key] = nullptr;
        return nullptr;
    }
    Font* result = font.get();
    fonts_[key] = std::move(font);
    return result;
}

}  // namespace eng
