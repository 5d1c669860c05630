#pragma once
// Line breaking for text labels, apart from any font: the caller measures.
// Latin text breaks at spaces (a word longer than the line is cut by
// characters); Chinese and Japanese text may break between any two
// characters, except that no line starts with closing punctuation
// ("，。！？、）」" and the like) and none ends with opening punctuation.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Width in points of a piece of UTF-8 text as the font draws it.
using TextMeasure = std::function<float(std::string_view)>;

// Splits `text` into lines no wider than `maxWidth` (when it can be done
// without cutting a character). "\n" always breaks. Spaces at a break are
// dropped. `maxWidth` <= 0 breaks only at "\n".
std::vector<std::string> wrapText(std::string_view text, float maxWidth, const TextMeasure& measure);

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// Character classes the breaking rules use.
bool isWideCharacter(char32_t c);        // Han, kana, CJK punctuation, full-width forms
bool isClosingPunctuation(char32_t c);   // never starts a line
bool isOpeningPunctuation(char32_t c);   // never ends a line

}  // namespace eng
