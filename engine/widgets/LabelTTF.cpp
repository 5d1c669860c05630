/*
 * Renders a string into one texture and draws it as a sprite quad. A setter that changes a value
 * calls updateTexture(), which wraps the text, works out its size in points and in pixels, then
 * takes the finished picture from the texture cache or paints it line by line and stores it there.
 * Measuring and painting happen in pixels, while the rectangle handed to the sprite is in points,
 * and draw() stretches the one over the other. Nothing is rendered until initWithString() has
 * stored every field and set ready_.
 */
#include "engine/widgets/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/FontCache.h"
#include "engine/widgets/TextLayout.h"

namespace eng {

namespace {

// Rendered strings live in the texture cache under keys of their own, so
// they go with every other texture when the drawing device goes. Only the
// most recent ones are kept there; labels hold their own references.
class RenderedTextCache {
public:
    static RenderedTextCache& instance() {
        static RenderedTextCache cache;
        return cache;
    }
    // The key names everything that changes the pixels. Centred, top-aligned text in a 200 by 60
    // pixel box at size 24 gives "font|24|200x60|10|text" after the prefix: each alignment is a
    // single digit, so the two need no separator. The text comes last because it may itself
    // contain the separator.
    static std::string keyFor(const std::string& font, int size, const std::string& text, int w, int h, int hAlign,
                              int vAlign) {
        return "\x01text|" + font + "|" + std::to_string(size) + "|" + std::to_string(w) + "x" + std::to_string(h) +
               "|" + std::to_string(hAlign) + std::to_string(vAlign) + "|" + text;
    }
    Texture2D* find(const std::string& key) const { return TextureCache::getInstance().textureForKey(key); }
    Texture2D* add(const std::string& key, const Image& image) {
        Texture2D* texture = TextureCache::getInstance().addImage(image, key);
        if (!texture) return nullptr;
        // The key may be listed from before a purge of the texture cache;
        // evicting that old entry would take the texture just made.
        order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
        // The newest key is at the back. find() does not move a key, so eviction follows the order
        // of rendering and not of last use.
        order_.push_back(key);
        // One call adds at most one key, so dropping a single entry restores the limit: the 257th
        // key pushes out the first.
        if (order_.size() > kMaxEntries) {
            TextureCache::getInstance().removeTextureForKey(order_.front());
            order_.pop_front();
        }
        return texture;
    }
    // Only the cache lets go here. A label keeps the picture it shows until its next
    // updateTexture().
    void clear() {
        for (const auto& key : order_) TextureCache::getInstance().removeTextureForKey(key);
        order_.clear();
    }

private:
    static constexpr std::size_t kMaxEntries = 256;
    std::deque<std::string> order_;
};

}  // namespace

LabelTTF* LabelTTF::create() {
    return eng::createChecked<LabelTTF>();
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

// Goes through initWithString() so that a label made without arguments also gets ready_ set and
// answers to the setters.
bool LabelTTF::init() { return initWithString("", FontCache::kBundledFont, 12); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
    // The qualified call matters: a plain init() would dispatch to LabelTTF::init(), which calls
    // this method again without end.
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    // Set after all the fields, so the text is rendered once with the complete set. Setters used
    // earlier only store their value.
    ready_ = true;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // An unchanged value returns early here and in the other setters, which saves a new layout and
    // cache lookup when a screen sets the same text repeatedly.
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

namespace {

// Pixels per point to render at: the window's scale, in quarter steps so
// that a window resized by a few pixels does not make every text anew.
float renderScale() {
    float s = Director::getInstance()->getDesignScale();
    // A scale of 1.6 becomes round(6.4) / 4 = 1.5. Anything under 1 is rendered at 1, and anything
    // over 4 at 4, which bounds the texture size.
    s = std::clamp(std::round(s * 4) / 4, 1.0f, 4.0f);
    return s;
}

}  // namespace

void LabelTTF::updateTexture() {
    if (!ready_) return;
    const float scale = renderScale();
    // The font is opened at its pixel size, so every width and line height it reports below is in
    // pixels.
    Font* font = FontCache::getInstance().font(fontName_, fontSize_ * scale);
    if (!font) {
        // Without a font the text stays one unwrapped line for getLines(), and the label has no
        // size and draws nothing.
        lines_.assign(1, text_);
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, 0, 0));
        return;
    }
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width * scale : 0;
    lines_ = wrapText(text_, wrapWidth, [font](std::string_view s) { return font->measure(s); });

    const int lineSkip = font->lineSkip();
    float widest = 0;
    for (const auto& line : lines_) widest = std::max(widest, font->measure(line));
    // The size in points, then the rendering in pixels.
    const float textHeightPts = text_.empty() ? 0 : static_cast<float>(lineSkip * lines_.size()) / scale;
    // Sizes without a box round up to whole points, then up again to whole pixels, so no edge is
    // lost: a widest line of 151 pixels at scale 1.5 gives 101 points and a canvas of 152 pixels.
    const float widthPts = dimensions_.width > 0 ? dimensions_.width : std::ceil(widest / scale);
    const float heightPts = dimensions_.height > 0 ? dimensions_.height : std::ceil(textHeightPts);
    const int width = static_cast<int>(std::ceil(widthPts * scale));
    const int height = static_cast<int>(std::ceil(heightPts * scale));
    const int textHeight = text_.empty() ? 0 : lineSkip * static_cast<int>(lines_.size());
    // Empty text without a full box ends here. The rectangle keeps what is known, so a box of 200
    // by 0 still leaves the label 200 points wide.
    if (width <= 0 || height <= 0) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, std::max(widthPts, 0.0f), std::max(heightPts, 0.0f)));
        return;
    }

    std::string key = RenderedTextCache::keyFor(FontCache::getInstance().resolve(fontName_),
                                                static_cast<int>(std::lround(fontSize_ * scale)), text_, width, height,
                                                static_cast<int>(hAlign_), static_cast<int>(vAlign_));
    Texture2D* texture = RenderedTextCache::instance().find(key);
    if (!texture) {
        Image canvas(width, height);
        int top = 0;  // rows from the top of the box
        // Text taller than the box makes top negative: three lines of 30 in a height of 60 start
        // at -15 when centred and at -30 at the bottom. The row check below then cuts what sticks
        // out.
        if (vAlign_ == VerticalTextAlignment::Center) top = (height - textHeight) / 2;
        else if (vAlign_ == VerticalTextAlignment::Bottom) top = height - textHeight;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Image line;
            // A blank or failed line is skipped but keeps its slot, since y0 is counted from the
            // line index.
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
        texture = RenderedTextCache::instance().add(key, canvas);
    }
    // The texture is null when it could not be made. The rectangle is set all the same, so the
    // label keeps its size while draw() skips it.
    setTexture(texture);
    // The rectangle is in points: draw() maps the whole rendering onto it.
    setTextureRect(Rect(0, 0, widthPts, heightPts));
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Texture2D* texture = getTexture();
    if (!texture || !texture->gpu()) return;
    std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Vec2 corners[4];
    quadCorners(corners);
    // The whole texture is mapped, from 0 to 1, because the sprite's rectangle is in points and
    // cannot serve as texture coordinates. Row 0 of the canvas is the top of the text, so the
    // bottom corners take v = 1; a flip just swaps the two ends.
    float left = 0, right = 1, top = 0, bottom = 1;
    if (isFlipX()) std::swap(left, right);
    if (isFlipY()) std::swap(top, bottom);
    const Vec2 uv[4] = {Vec2(left, bottom), Vec2(right, bottom), Vec2(left, top), Vec2(right, top)};
    Color4B color(getDisplayedColor(), alpha);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{toWorld.apply(corners[i]), color, uv[i]};
    renderer.drawQuad(texture->gpu(), getBlendFunc(), v);
}

}  // namespace eng
