/*
 * Finds the file for a font name, opens it once per file and whole pixel size, and measures and
 * renders text with SDL_ttf. Asking for a font first resolves the name, then starts the renderer
 * if it is not running, then looks in the map of open fonts. The map owns the fonts, so a pointer
 * given out lasts until the cache is cleared or destroyed.
 */
#include "engine/widgets/FontCache.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scenefile/SceneContentCheck.h"

namespace eng {

namespace {

// A failed start is not remembered, so the next request for a font tries again.
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("fonts: cannot start the font renderer: %s", TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* ttf(void* handle) { return static_cast<TTF_Font*>(handle); }

}  // namespace

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() = default;

// Font pointers given out earlier are invalid after this, so holders must ask for theirs again.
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
    // An empty result is stored too, so a name that leads nowhere is searched for and logged once
    // until the cache is cleared.
    resolved_[name] = file;
    return file;
}

Font* FontCache::font(const std::string& name, float size) {
    std::string file = resolve(name);
    if (file.empty() || !ensureTtf()) return nullptr;
    // Sizes 23.6 and 24.2 both become 24 and share one font; zero and negative sizes become 1.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    // The entry may be null: the file failed to open at this size before and is not tried again.
    if (it != fonts_.end()) return it->second.get();
    auto data = FileUtils::getInstance().getFileData(file);
    if (!data) return nullptr;
    std::unique_ptr<Font> font(new Font());
    // SDL_RWFromConstMem does not copy, so the bytes must be in the Font before the stream is made
    // over them.
    font->data_ = std::move(*data);
    SDL_RWops* rw = SDL_RWFromConstMem(font->data_.data(), static_cast<int>(font->data_.size()));
    // The 1 hands the stream to SDL_ttf, which closes it together with the font.
    font->handle_ = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font->handle_) {
        log("fonts: cannot open %s at size %d: %s", file.c_str(), px, TTF_GetError());
        fonts_[key] = nullptr;
        return nullptr;
    }
    Font* result = font.get();
    fonts_[key] = std::move(font);
    return result;
}

Font::~Font() {
    // At the end of the program the renderer may be shut down before this static cache goes, and
    // no font may be closed after that.
    if (handle_ && TTF_WasInit()) TTF_CloseFont(ttf(handle_));
}

float Font::measure(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // SDL_ttf needs a closing zero byte, which a string view does not promise.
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
    // Rows are copied one by one because a surface may pad them: its pitch can be more than width
    // × 4, while the image's rows follow each other without gaps.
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
