#pragma once
// A text label drawn from a bitmap font: a text .fnt descriptor and its page
// pictures. Characters the font lacks are skipped (logged once per label
// text). Anchor (0.5, 0.5); the colour tints the glyphs.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/widgets/BitmapFontFormat.h"

namespace eng {

class Texture2D;

class LabelBMFont : public Node {
public:
    // Null when the descriptor cannot be read.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    LabelBMFont();
    ~LabelBMFont() override;
    bool initWithString(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    struct Placed {
        const BitmapGlyph* glyph;
        Rect local;
    };
    void layout();

    std::string text_;
    std::string fntFile_;
    const BitmapFontData* font_ = nullptr;  // owned by the descriptor cache
    std::vector<Texture2D*> pages_;          // retained, by page id order of font_->pages
    std::vector<int> pageIds_;
    std::vector<Placed> placed_;
};

}  // namespace eng
