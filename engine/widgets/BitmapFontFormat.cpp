/*
 * Turns descriptor text into font data, one line at a time: each line is cut into a tag and its
 * pairs, and the tag decides which fields are read and where they are stored. The first bad line
 * ends the parse with its number in the error. The font is handed over only after the checks on
 * the whole file have passed, so a caller never gets half a font.
 */
#include "engine/widgets/BitmapFontFormat.h"

#include <cstdlib>
#include <vector>

namespace eng {

namespace {

// Pairs keep the order of the line. When a key is repeated, numbers are taken from the first pair
// and a page's file name from the last.
struct Pair {
    std::string key, value;
};

// Splits `key=value key="quoted value"` into pairs; the first word is the tag.
bool splitLine(std::string_view line, std::string& tag, std::vector<Pair>& pairs, std::string& error) {
    // The line page id=0 file="a b.png" gives the tag page and the pairs id, 0 and file, a b.png.
    // A blank line succeeds with an empty tag and no pairs.
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = std::string(line.substr(start, i - start));
    while (true) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // The equals sign must follow the key directly, so id =5 is an error and so is a lone
        // word.
        if (i >= line.size() || line[i] != '=') {
            error = "expected key=value after \"" + tag + "\"";
            return false;
        }
        Pair p;
        p.key = std::string(line.substr(start, i - start));
        ++i;
        if (i < line.size() && line[i] == '"') {
            // There are no escapes: the next quote ends the value, and spaces and equals signs
            // before it belong to the value.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated quoted value of \"" + p.key + "\"";
                return false;
            }
            p.value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // The value may be empty, as when the line ends right after the equals sign.
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            p.value = std::string(line.substr(start, i - start));
        }
        pairs.push_back(std::move(p));
    }
}

// The number must reach to the end of the string: 12 and -3 pass, while 12px and an empty string
// do not.
bool toInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

BitmapFontParseResult parseBitmapFont(std::string_view text) {
    BitmapFontParseResult result;
    BitmapFontData font;
    bool haveCommon = false;
    int lineNo = 0;
    std::size_t pos = 0;
    // The <= gives one more pass after a final newline, which sees an empty line and skips it.
    // Empty text also gets one pass and then fails for want of a common line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string tag, error;
        std::vector<Pair> pairs;
        if (!splitLine(line, tag, pairs, error)) {
            result.error = "line " + std::to_string(lineNo) + ": " + error;
            return result;
        }
        // This and the field reader only fill in the error; the branches below must return the
        // result themselves, with its font still unset.
        auto fail = [&](const std::string& what) {
            result.error = "line " + std::to_string(lineNo) + ": " + what;
        };
        // Reads the named whole number; missing keys read as 0.
        auto field = [&](const char* key, long& out) {
            out = 0;
            for (const auto& p : pairs)
                if (p.key == key) {
                    if (!toInt(p.value, out)) {
                        fail(std::string("\"") + key + "\" is not a whole number: \"" + p.value + "\"");
                        return false;
                    }
                    return true;
                }
            return true;
        };
        long a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
        // Nothing from these lines is kept, and a count given on a chars or kernings line is not
        // compared with the lines that follow.
        if (tag.empty() || tag == "info" || tag == "chars" || tag == "kernings") continue;
        if (tag == "common") {
            if (!field("lineHeight", a) || !field("base", b) || !field("scaleW", c) || !field("scaleH", d))
                return result;
            font.lineHeight = static_cast<int>(a);
            font.base = static_cast<int>(b);
            font.scaleW = static_cast<int>(c);
            font.scaleH = static_cast<int>(d);
            haveCommon = true;
        } else if (tag == "page") {
            if (!field("id", a)) return result;
            std::string file;
            for (const auto& p : pairs)
                if (p.key == "file") file = p.value;
            if (file.empty()) {
                fail("page without a file");
                return result;
            }
            // A repeated page id replaces the earlier entry, and the same holds for glyphs and
            // kerning pairs.
            font.pages[static_cast<int>(a)] = file;
        } else if (tag == "char") {
            bool hasId = false;
            // A missing key reads as 0, so without this test a char line with no id would quietly
            // become character 0.
            for (const auto& p : pairs) hasId = hasId || p.key == "id";
            if (!hasId) {
                fail("char without an id");
                return result;
            }
            if (!field("id", a) || !field("x", b) || !field("y", c) || !field("width", d) || !field("height", e) ||
                !field("xoffset", f) || !field("yoffset", g) || !field("xadvance", h))
                return result;
            long page = 0;
            if (!field("page", page)) return result;
            // 0x10FFFF is the last Unicode code point. A size of zero is accepted, as for a space
            // that only moves the pen, and offsets may be negative.
            if (a < 0 || a > 0x10FFFF || d < 0 || e < 0) {
                fail("char " + std::to_string(a) + " has an impossible id or size");
                return result;
            }
            BitmapGlyph glyph{static_cast<int>(b), static_cast<int>(c), static_cast<int>(d), static_cast<int>(e),
                              static_cast<int>(f), static_cast<int>(g), static_cast<int>(h), static_cast<int>(page)};
            font.glyphs[static_cast<char32_t>(a)] = glyph;
        } else if (tag == "kerning") {
            if (!field("first", a) || !field("second", b) || !field("amount", c)) return result;
            // The pair is ordered: an amount for A before V says nothing about V before A.
            font.kernings[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = static_cast<int>(c);
        } else {
            fail("unknown line \"" + tag + "\"");
            return result;
        }
    }
    if (!haveCommon) {
        result.error = "no \"common\" line";
        return result;
    }
    if (font.pages.empty()) {
        result.error = "no \"page\" line";
        return result;
    }
    // This waits for the end of the text because a char line may stand before the page line it
    // refers to.
    for (const auto& [id, glyph] : font.glyphs)
        if (!font.pages.count(glyph.page)) {
            result.error = "char " + std::to_string(id) + " is on page " + std::to_string(glyph.page) +
                           ", which the file does not name";
            return result;
        }
    result.font = std::move(font);
    return result;
}

// A page big_0.png named in fonts/big.fnt becomes fonts/big_0.png. A descriptor path without a
// folder leaves the page name as it is, and so does a page name that starts with a slash.
std::string bitmapFontPagePath(const std::string& fntPath, const std::string& pageFile) {
    if (!pageFile.empty() && pageFile[0] == '/') return pageFile;
    auto slash = fntPath.find_last_of('/');
    if (slash == std::string::npos) return pageFile;
    return fntPath.substr(0, slash + 1) + pageFile;
}

}  // namespace eng
