#pragma once
// A text label drawn with a TrueType font: font by file, size, colour (the
// sprite colour tints white text), text. Without a box the label is as wide
// as its longest line; with a box (dimensions) the text wraps to the box
// width, is aligned inside it, and lines that fall outside the box's height
// are cut. Rendered strings are cached as textures, so labels showing the
// same text in the same font share one. Text is rendered at the window's
// pixel density (design scale), so it stays sharp in a large window; sizes
// and positions are in points as everywhere else.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlignment, VerticalTextAlignment vAlignment);

    LabelTTF();
    ~LabelTTF() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextAlignment hAlignment = TextAlignment::Center,
                        VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A width of 0 means no wrapping; a height of 0 grows with the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return vAlign_; }

    // The lines as laid out for the current box.
    const std::vector<std::string>& getLines() const { return lines_; }

    // Drops every cached rendering (fonts changed on disk, tests).
    static void purgeCachedTextures();

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    void updateTexture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlignment hAlign_ = TextAlignment::Center;
    VerticalTextAlignment vAlign_ = VerticalTextAlignment::Top;
    std::vector<std::string> lines_;
    bool ready_ = false;
};

}  // namespace eng
