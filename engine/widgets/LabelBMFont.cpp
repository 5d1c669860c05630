/*
 * Places the characters of a text as rectangles cut from a bitmap font's page pictures.
 * Initialising fetches the shared descriptor, loads its pages and lays the text out; a changed
 * string only repeats the layout, and drawing walks the stored result without looking at the text.
 * Placed glyphs point into the descriptor, which works because cached descriptors are never
 * removed.
 */
#include "engine/widgets/LabelBMFont.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/QuadDraw.h"
#include "engine/widgets/TextLayout.h"

namespace eng {

namespace {

// Descriptors are read once per file and kept for the run (they are small).
const BitmapFontData* loadDescriptor(const std::string& fntFile) {
    static std::map<std::string, std::unique_ptr<BitmapFontData>> cache;
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second.get();
    // Failures are not cached, so a missing or broken file is read and logged again at the next
    // attempt.
    auto text = FileUtils::getInstance().getFileData(fntFile);
    if (!text) {
        log("bitmap font %s: file not found", fntFile.c_str());
        return nullptr;
    }
    auto parsed = parseBitmapFont(*text);
    if (!parsed.font) {
        log("bitmap font %s: %s", fntFile.c_str(), parsed.error.c_str());
        return nullptr;
    }
    auto& slot = cache[fntFile];
    slot = std::make_unique<BitmapFontData>(std::move(*parsed.font));
    return slot.get();
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto* label = new LabelBMFont();
    if (label->initWithString(text, fntFile)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelBMFont::LabelBMFont() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

LabelBMFont::~LabelBMFont() {
    for (Texture2D* t : pages_)
        if (t) t->release();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    font_ = loadDescriptor(fntFile);
    if (!font_) return false;
    fntFile_ = fntFile;
    // A label may be initialised more than once, so the pages it already holds are released before
    // the new ones are loaded.
    for (Texture2D* t : pages_)
        if (t) t->release();
    pages_.clear();
    pageIds_.clear();
    for (const auto& [id, file] : font_->pages) {
        std::string path = bitmapFontPagePath(fntFile, file);
        Texture2D* texture = TextureCache::getInstance().addImage(path);
        if (texture) texture->retain();
        else log("bitmap font %s: page picture %s cannot be loaded", fntFile.c_str(), path.c_str());
        // A page that failed to load is stored as null, so both lists keep the same length and a
        // position in one fits the other, as drawing relies on.
        pages_.push_back(texture);
        pageIds_.push_back(id);
    }
    text_ = text;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::layout() {
    placed_.clear();
    if (!font_) return;
    std::u32string chars = decodeUtf8(text_);
    // The lines are counted first because y grows upwards: the first line starts at the full
    // height, which must be known before any glyph is placed.
    int lines = 1;
    for (char32_t c : chars) lines += c == U'\n';
    const float totalHeight = static_cast<float>(font_->lineHeight * lines);
    float penX = 0, widest = 0;
    int line = 0;
    // Zero means that no character comes before, so the first glyph of a line gets no kerning
    // unless the font lists a pair with character 0.
    char32_t previous = 0;
    bool missingLogged = false;
    for (char32_t c : chars) {
        if (c == U'\n') {
            widest = std::max(widest, penX);
            penX = 0;
            ++line;
            previous = 0;
            continue;
        }
        const BitmapGlyph* glyph = font_->glyph(c);
        // A missing character takes no room and does not become the previous one, so the glyphs on
        // either side of it are kerned as neighbours. One log line per layout is enough.
        if (!glyph) {
            if (!missingLogged) log("bitmap font %s has no character U+%04X (text \"%s\")", fntFile_.c_str(),
                                    static_cast<unsigned>(c), text_.c_str());
            missingLogged = true;
            continue;
        }
        penX += static_cast<float>(font_->kerning(previous, c));
        // Glyph top is yOffset below the line's top; y grows upwards in node space.
        float top = totalHeight - static_cast<float>(line * font_->lineHeight + glyph->yOffset);
        // The rectangle starts at its lower left corner. With two lines of height 20, a glyph on
        // the second line with offset 3 and height 12 has its top at 40 - 23 = 17 and its bottom
        // at 5.
        Rect local(penX + static_cast<float>(glyph->xOffset), top - static_cast<float>(glyph->height),
                   static_cast<float>(glyph->width), static_cast<float>(glyph->height));
        placed_.push_back({glyph, local});
        penX += static_cast<float>(glyph->xAdvance);
        previous = c;
    }
    // The last line has no break after it, so its width is counted here. Widths come from the
    // pen's advance, not from the edges of the glyph pictures.
    widest = std::max(widest, penX);
    // The line count starts at 1 even for empty text, which must still have no height.
    setContentSize(Size(widest, chars.empty() ? 0 : totalHeight));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Color4B color = displayedColor(*this);
    for (const Placed& p : placed_) {
        auto it = std::find(pageIds_.begin(), pageIds_.end(), p.glyph->page);
        if (it == pageIds_.end()) continue;
        Texture2D* page = pages_[static_cast<std::size_t>(it - pageIds_.begin())];
        // Glyphs without a picture, such as a space, and glyphs on a page that failed to load draw
        // nothing, but the layout has already given them their room.
        if (!page || p.glyph->width == 0 || p.glyph->height == 0) continue;
        // This rectangle is in page pixels with y down, while the placed one is in node space with
        // y up.
        Rect pixels(static_cast<float>(p.glyph->x), static_cast<float>(p.glyph->y),
                    static_cast<float>(p.glyph->width), static_cast<float>(p.glyph->height));
        drawTextureRect(renderer, toWorld, page, pixels, p.local, color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
}

}  // namespace eng
