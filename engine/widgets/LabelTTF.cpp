#include "engine/widgets/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/core/Image.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/FontCache.h"
#include "engine/widgets/TextLayout.h"

namespace eng {

namespace {

// Rendered strings by everything that decides their pixels. The cache holds
// one reference to each texture; labels hold their own.
class RenderedTextCache {
public:
    using Key = std::tuple<std::string, int, std::string, int, int, int, int>;

    static RenderedTextCache& instance() {
        static RenderedTextCache cache;
        return cache;
    }
    Texture2D* find(const Key& key) {
        auto it = textures_.find(key);
        return it == textures_.end() ? nullptr : it->second;
    }
    void add(const Key& key, Texture2D* texture) {
        if (textures_.size() >= kMaxEntries) purgeUnused();
        texture->retain();
        textures_[key] = texture;
    }
    void purgeUnused() {
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second->getReferenceCount() == 1) {
                it->second->release();
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void clear() {
        for (auto& [key, texture] : textures_) texture->release();
        textures_.clear();
    }

private:
    static constexpr std::size_t kMaxEntries = 512;
    std::map<Key, Texture2D*> textures_;
};

}  // namespace

LabelTTF* LabelTTF::create() {
    auto* label = new LabelTTF();
    if (label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    auto* label = new LabelTTF();
    if (label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelTTF::LabelTTF() = default;
LabelTTF::~LabelTTF() = default;

bool LabelTTF::init() { return initWithString("", FontCache::kBundledFont, 12); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    ready_ = true;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == hAlign_) return;
    hAlign_ = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == vAlign_) return;
    vAlign_ = alignment;
    updateTexture();
}

void LabelTTF::purgeCachedTextures() { RenderedTextCache::instance().clear(); }

void LabelTTF::updateTexture() {
    if (!ready_) return;
    Font* font = FontCache::getInstance().font(fontName_, fontSize_);
    if (!font) {
        lines_.assign(1, text_);
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, 0, 0));
        return;
    }
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width : 0;
    lines_ = wrapText(text_, wrapWidth, [font](std::string_view s) { return font->measure(s); });

    const int lineSkip = font->lineSkip();
    float widest = 0;
    for (const auto& line : lines_) widest = std::max(widest, font->measure(line));
    const int width = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width))
                                            : static_cast<int>(std::ceil(widest));
    const int textHeight = text_.empty() ? 0 : lineSkip * static_cast<int>(lines_.size());
    const int height = dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height)) : textHeight;
    if (width <= 0 || height <= 0) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0))));
        return;
    }

    RenderedTextCache::Key key{FontCache::getInstance().resolve(fontName_), static_cast<int>(std::lround(fontSize_)),
                               text_, width, height, static_cast<int>(hAlign_), static_cast<int>(vAlign_)};
    Texture2D* texture = RenderedTextCache::instance().find(key);
    if (!texture) {
        Image canvas(width, height);
        int top = 0;  // rows from the top of the box
        if (vAlign_ == VerticalTextAlignment::Center) top = (height - textHeight) / 2;
        else if (vAlign_ == VerticalTextAlignment::Bottom) top = height - textHeight;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Image line;
            if (!font->renderLine(lines_[i], line) || line.empty()) continue;
            int x = 0;
            if (hAlign_ == TextAlignment::Center) x = (width - line.width()) / 2;
            else if (hAlign_ == TextAlignment::Right) x = width - line.width();
            int y0 = top + static_cast<int>(i) * lineSkip;
            for (int y = 0; y < line.height(); ++y) {
                int cy = y0 + y;
                if (cy < 0 || cy >= height) continue;
                for (int px = 0; px < line.width(); ++px) {
                    int cx = x + px;
                    if (cx < 0 || cx >= width) continue;
                    canvas.setPixel(cx, cy, line.pixelAt(px, y));
                }
            }
        }
        texture = Texture2D::createWithImage(canvas);
        if (!texture) {
            setTexture(nullptr);
            setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
            return;
        }
        RenderedTextCache::instance().add(key, texture);
    }
    setTexture(texture);
    setTextureRect(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace eng
