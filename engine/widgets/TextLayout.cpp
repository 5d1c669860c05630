/*
 * Splits UTF-8 text into lines that fit a width, as told by the caller's measuring function.
 * wrapText cuts the text at newlines and gives each paragraph, decoded to code points, to a
 * LineBreaker of its own. That gathers unbreakable pieces greedily and appends each finished line,
 * encoded again, to the shared result. Working on code points keeps a cut from falling inside a
 * multi-byte character.
 */
#include "engine/widgets/TextLayout.h"

namespace eng {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// May a line break between a and b?
bool breakBetween(char32_t a, char32_t b) {
    if (isSpace(b)) return false;  // spaces stay at the end of the piece before them
    if (isSpace(a)) return true;
    // The punctuation tests come before the wide-character rule, which would otherwise allow a
    // break between a Han character and the 」 after it.
    if (isClosingPunctuation(b)) return false;
    if (isOpeningPunctuation(a)) return false;
    return isWideCharacter(a) || isWideCharacter(b);
}

// Holds references to the measuring function and the output list, so both must outlive it.
class LineBreaker {
public:
    LineBreaker(float maxWidth, const TextMeasure& measure, std::vector<std::string>& out)
        : maxWidth_(maxWidth), measure_(measure), out_(out) {}

    void paragraph(const std::u32string& cps) {
        line_.clear();
        pendingSpaces_.clear();
        std::size_t start = 0;
        // Leading spaces of a paragraph are kept (indentation).
        while (start < cps.size() && isSpace(cps[start])) pendingSpaces_ += cps[start++];
        std::size_t segStart = start;
        // For "ab cd" the only break before the end is after the space: the pieces are "ab" with
        // one space, then "cd" with none.
        for (std::size_t i = start; i < cps.size(); ++i) {
            bool last = i + 1 == cps.size();
            if (last || breakBetween(cps[i], cps[i + 1])) {
                std::size_t end = i + 1;
                std::size_t core = end;
                while (core > segStart && isSpace(cps[core - 1])) --core;
                addPiece(cps.substr(segStart, core - segStart), cps.substr(core, end - core));
                segStart = end;
            }
        }
        // Each paragraph ends with a line, even an empty one. Spaces after the last piece are
        // dropped, but a paragraph of nothing but spaces keeps them.
        out_.push_back(encodeUtf8(line_.empty() ? pendingSpaces_ : line_));
    }

private:
    float width(const std::u32string& s) const { return measure_(encodeUtf8(s)); }
    bool fits(const std::u32string& s) const { return width(s) <= maxWidth_; }

    void addPiece(const std::u32string& core, const std::u32string& spaces) {
        if (core.empty()) {
            pendingSpaces_ += spaces;
            return;
        }
        if (!line_.empty()) {
            // The spaces between two pieces count towards the width only here, when the next piece
            // joins the same line.
            std::u32string candidate = line_ + pendingSpaces_ + core;
            if (fits(candidate)) {
                line_ = std::move(candidate);
                pendingSpaces_ = spaces;
                return;
            }
            out_.push_back(encodeUtf8(line_));
            line_.clear();
            pendingSpaces_.clear();  // the break swallows the spaces
        }
        // With the line empty, pending spaces can only be the paragraph's indentation, since a
        // break has just cleared any others.
        std::u32string piece = pendingSpaces_ + core;
        if (fits(piece)) {
            line_ = std::move(piece);
            pendingSpaces_ = spaces;
            return;
        }
        cutByCharacters(core);
        pendingSpaces_ = spaces;
    }

    // A piece wider than a whole line: as many characters per line as fit,
    // at least one, without starting a line with closing punctuation when
    // that can be helped.
    void cutByCharacters(const std::u32string& piece) {
        std::size_t pos = 0;
        while (pos < piece.size()) {
            // Starting at one character keeps the loop moving even when a single character is
            // wider than the line.
            std::size_t n = 1;
            while (pos + n < piece.size() && fits(piece.substr(pos, n + 1))) ++n;
            // Gives up one character so that it goes down with the punctuation: "abc," with room
            // for three becomes "ab" and "c,". A lone character cannot be given up.
            if (pos + n < piece.size() && n > 1 && isClosingPunctuation(piece[pos + n])) --n;
            if (pos + n >= piece.size()) {
                // The tail stays open as the current line instead of being output, so the next
                // piece can still join it.
                line_ = piece.substr(pos);
                return;
            }
            out_.push_back(encodeUtf8(piece.substr(pos, n)));
            pos += n;
        }
    }

    float maxWidth_;
    const TextMeasure& measure_;
    std::vector<std::string>& out_;
    std::u32string line_;
    std::u32string pendingSpaces_;
};

}  // namespace

bool isWideCharacter(char32_t c) {
    // Hangul syllables lie outside these ranges, so Korean text breaks at its spaces as Latin text
    // does.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x3100 && c <= 0x312F) || (c >= 0x3190 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool isClosingPunctuation(char32_t c) {
    static const std::u32string closing =
        U"，。！？、）」』】》〉〕］｝；：”’…．％・ー々〜"
        U",.!?;:)]}%";
    return closing.find(c) != std::u32string::npos;
}

bool isOpeningPunctuation(char32_t c) {
    static const std::u32string opening = U"（「『【《〈〔［｛“‘([{";
    return opening.find(c) != std::u32string::npos;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes. A stray continuation
        // byte, or 0xF8 and above, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E4 BD
        // A0 starts as 4, grows to 0x13D and ends as 0x4F60.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) { bad = true; break; }
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            // Skips only the lead byte, so a good character right after a cut-off sequence is
            // still decoded.
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> wrapText(std::string_view text, float maxWidth, const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Runs once more after a final newline: "a\n" gives "a" and an empty line, and empty text
    // gives one empty line.
    while (true) {
        std::size_t nl = text.find('\n', pos);
        std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // Without a width the measuring function is not called, and the bytes pass through without
        // being decoded.
        if (maxWidth <= 0) {
            lines.emplace_back(para);
        } else {
            LineBreaker(maxWidth, measure, lines).paragraph(decodeUtf8(para));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

}  // namespace eng
