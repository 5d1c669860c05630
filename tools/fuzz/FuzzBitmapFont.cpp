// Bitmap-font descriptors (.fnt), then laying out a line with what was read.

#include "FuzzTarget.h"
#include "engine/widgets/BitmapFontFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::BitmapFontParseResult parsed = eng::parseBitmapFont(fuzz::text(data, size));
    if (!parsed.font) return 0;
    const eng::BitmapFontData& font = *parsed.font;
    long long pen = 0;
    const char32_t line[] = U"0123456789:/ ABCxyz";
    for (std::size_t i = 0; line[i]; ++i) {
        // A character the font lacks gives a null glyph and adds no advance.
        if (const eng::BitmapGlyph* glyph = font.glyph(line[i])) pen += glyph->xAdvance;
        // Kerning belongs to a pair, so it starts at the second character.
        if (i > 0) pen += font.kerning(line[i - 1], line[i]);
    }
    for (const auto& [id, page] : font.pages) eng::bitmapFontPagePath("fonts/fuzz.fnt", page);
    // Always 0, the value libFuzzer expects, while the expression still uses the computed pen
    // position.
    return static_cast<int>(pen & 0);
}
