// Line breaking with a measure of fixed advances, so the expected lines can
// be read off the strings: every Latin character is 1 point wide, every
// wide (Han, full-width) character 2 points.

#include <gtest/gtest.h>

#include "engine/widgets/BitmapFontFormat.h"
#include "engine/widgets/TextLayout.h"

namespace {

// Decodes first and then adds per code point, so a three-byte Han character counts 2 and not 3.
// "找到" measures 4, "x20" measures 3. The widths are small whole numbers, which a float holds
// exactly, so a line that just fits is compared without rounding.
float fixedWidth(std::string_view text) {
    float w = 0;
    for (char32_t c : eng::decodeUtf8(text)) w += eng::isWideCharacter(c) ? 2.0f : 1.0f;
    return w;
}

// Brings the fixed measure into wrapText, so a case gives just a text and a box width in points.
std::vector<std::string> wrap(std::string_view text, float width) { return eng::wrapText(text, width, fixedWidth); }

using Lines = std::vector<std::string>;

// The expected lines follow from counting characters. "one two three" in 7 points: "one two" is
// exactly 7 and stays, while the next word would need 13 and moves down. A newline in the text
// breaks the line whatever the width, and two in a row leave an empty line between them. An empty
// text still gives one empty line, not an empty list.
TEST(TextLayout, LatinBreaksAtSpacesAndCutsOverlongWords) {
    struct Case {
        const char* text;
        float width;
        Lines expected;
    } cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 100, {"one two three"}},
        {"one  two", 3, {"one", "two"}},                 // spaces at the break vanish
        {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},  // a word wider than the line is cut
        {"line\nnext line", 100, {"line", "next line"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"", 10, {""}},
        {"one two", 0, {"one two"}},                     // no box width: no wrapping
    };
    for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.expected) << c.text << " @" << c.width;
}

// Han characters count double here. "找到苹，快点" in 6 points: three characters fill the line, but the
// comma comes next, so the break moves back before "苹" and the first line ends at 4. In "金币x20个"
// at 5 points, "金币" takes 4 and "x20" needs 3 more, so the whole word moves down, where "x20个" is
// exactly 5.
TEST(TextLayout, ChineseBreaksBetweenCharactersButNeverBeforeClosingPunctuation) {
    struct Case {
        const char* text;
        float width;
        Lines expected;
    } cases[] = {
        {"找到所有的苹果", 6, {"找到所", "有的苹", "果"}},
        // "，" would start the second line: the character before it moves down with it.
        {"找到苹，快点", 6, {"找到", "苹，快", "点"}},
        {"你好。再见！", 4, {"你", "好。", "再", "见！"}},
        {"好（大）家", 6, {"好", "（大）", "家"}},  // nor after opening punctuation
        {"「开始」", 8, {"「开始」"}},
        {"金币x20个", 5, {"金币", "x20个"}},  // Latin inside Chinese: "x20" stays one word
        {"得到 gold 金币", 10, {"得到 gold", "金币"}},
    };
    for (const auto& c : cases) {
        Lines got = wrap(c.text, c.width);
        EXPECT_EQ(got, c.expected) << c.text << " @" << c.width;
        // Starts at the second line, because the first one begins where the text begins and not at
        // a chosen break.
        for (std::size_t i = 1; i < got.size(); ++i) {
            std::u32string line = eng::decodeUtf8(got[i]);
            // front() on an empty string is undefined, so an empty line has to stop the test
            // before the next check.
            ASSERT_FALSE(line.empty());
            EXPECT_FALSE(eng::isClosingPunctuation(line.front())) << "line starts with closing punctuation: " << got[i];
        }
    }
}

// Covers sequences of one, two, three and four bytes in both directions, then input that is not
// valid UTF-8.
TEST(TextLayout, Utf8RoundTripAndBadBytes) {
    std::string mixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, é, 中, an emoji
    std::u32string cps = eng::decodeUtf8(mixed);
    EXPECT_EQ(cps, (std::u32string{U'a', 0xE9, 0x4E2D, 0x1F600}));
    EXPECT_EQ(eng::encodeUtf8(cps), mixed);
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow,
    // and "a" is one. A bad byte becomes one U+FFFD and decoding goes on at the next byte, so the
    // cut-off sequence E4 B8 gives two of them.
    EXPECT_EQ(eng::decodeUtf8("\xFF" "a\xE4\xB8"), (std::u32string{0xFFFD, U'a', 0xFFFD, 0xFFFD}));
}

// Parses a small descriptor with two glyphs, 48 being "0" and 58 being ":", and reads back a
// sample of its values.
TEST(BitmapFontFormat, ReadsGlyphsPagesAndKerning) {
    const char* fnt =
        "info face=\"time\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"time_0.png\"\n"
        "chars count=2\n"
        "char id=48 x=1 y=2 width=18 height=25 xoffset=1 yoffset=4 xadvance=20 page=0 chnl=15\n"
        "char id=58 x=20 y=2 width=6 height=20 xoffset=0 yoffset=8 xadvance=8 page=0 chnl=15\n"
        "kernings count=1\n"
        "kerning first=48 second=58 amount=-2\n";
    auto parsed = eng::parseBitmapFont(fnt);
    // The parser reports failure through an empty font and a message, so this has to hold before
    // the font is dereferenced below.
    ASSERT_TRUE(parsed.font) << parsed.error;
    const auto& font = *parsed.font;
    EXPECT_EQ(font.lineHeight, 36);
    EXPECT_EQ(font.base, 29);
    EXPECT_EQ(font.pages.at(0), "time_0.png");
    const eng::BitmapGlyph* zero = font.glyph(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->x, 1);
    EXPECT_EQ(zero->height, 25);
    EXPECT_EQ(zero->yOffset, 4);
    EXPECT_EQ(zero->xAdvance, 20);
    EXPECT_EQ(font.glyph(U'A'), nullptr);
    // A kerning pair has an order: "0" before ":" moves by -2, while the reverse pair is not
    // listed and gives 0.
    EXPECT_EQ(font.kerning(U'0', U':'), -2);
    EXPECT_EQ(font.kerning(U':', U'0'), 0);
    EXPECT_EQ(eng::bitmapFontPagePath("fonts/time.fnt", "time_0.png"), "fonts/time_0.png");
}

TEST(BitmapFontFormat, RejectsBrokenDescriptors) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"page id=0 file=\"a.png\"\n", "no \"common\" line"},
        {"common lineHeight=10 base=8\n", "no \"page\" line"},
        {"common lineHeight=ten\n", "line 1: \"lineHeight\" is not a whole number: \"ten\""},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=0 page=3\n",
         "char 65 is on page 3, which the file does not name"},
        {"common lineHeight=10\npage id=0 file=\"a.png\ncommon\n", "line 2: unterminated quoted value of \"file\""},
        {"common lineHeight=10\nglyph id=1\n", "line 2: unknown line \"glyph\""},
    };
    for (const auto& c : cases) {
        auto parsed = eng::parseBitmapFont(c.text);
        EXPECT_FALSE(parsed.font) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

}  // namespace
