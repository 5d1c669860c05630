#include "engine/scenefile/SheetFrames.h"

#include <vector>

namespace eng {

namespace {

// A flat walk over the tags of a plist: enough for the two-level
// frames/metadata layout, without a full XML parser.
struct Token {
    enum Kind { Open, Close, Empty, Text } kind;
    std::string name;  // tag name, or the text
};

bool tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (s.compare(i, 4, "<!--") == 0) {
                auto end = s.find("-->", i + 4);
                if (end == std::string_view::npos) { error = "unterminated comment"; return false; }
                i = end + 3;
                continue;
            }
            auto end = s.find('>', i);
            if (end == std::string_view::npos) { error = "unterminated tag"; return false; }
            std::string_view tag = s.substr(i + 1, end - i - 1);
            i = end + 1;
            if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
            Token t{Token::Open, {}};
            if (tag[0] == '/') { t.kind = Token::Close; tag.remove_prefix(1); }
            else if (tag.back() == '/') { t.kind = Token::Empty; tag.remove_suffix(1); }
            auto space = tag.find_first_of(" \t\r\n");
            t.name = std::string(tag.substr(0, space));
            out.push_back(std::move(t));
        } else {
            auto end = s.find('<', i);
            if (end == std::string_view::npos) end = s.size();
            std::string_view text = s.substr(i, end - i);
            i = end;
            auto first = text.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos) continue;
            auto last = text.find_last_not_of(" \t\r\n");
            out.push_back({Token::Text, std::string(text.substr(first, last - first + 1))});
        }
    }
    return true;
}

std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        std::string f(from);
        for (std::size_t p = s.find(f); p != std::string::npos; p = s.find(f, p + 1)) s.replace(p, f.size(), to);
    }
    return s;
}

// The key <key>TEXT</key> at position i, or empty.
bool keyAt(const std::vector<Token>& t, std::size_t i, std::string& key) {
    if (i + 2 < t.size() && t[i].kind == Token::Open && t[i].name == "key" && t[i + 1].kind == Token::Text &&
        t[i + 2].kind == Token::Close && t[i + 2].name == "key") {
        key = unescape(t[i + 1].name);
        return true;
    }
    if (i + 1 < t.size() && t[i].kind == Token::Open && t[i].name == "key" && t[i + 1].kind == Token::Close) {
        key.clear();
        return true;
    }
    return false;
}

// Index just past the value that starts at i.
std::size_t skipValue(const std::vector<Token>& t, std::size_t i) {
    if (i >= t.size()) return i;
    if (t[i].kind == Token::Empty || t[i].kind == Token::Text) return i + 1;
    if (t[i].kind != Token::Open) return i + 1;
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].kind == Token::Open) ++depth;
        else if (t[i].kind == Token::Close && --depth == 0) return i + 1;
    }
    return i;
}

}  // namespace

std::optional<SheetFrames> readSheetFrames(std::string_view plist, std::string& error) {
    std::vector<Token> t;
    if (!tokenize(plist, t, error)) return std::nullopt;
    // The top dict: the first <dict> after <plist>.
    std::size_t i = 0;
    while (i < t.size() && !(t[i].kind == Token::Open && t[i].name == "dict")) ++i;
    if (i == t.size()) {
        error = "no dictionary in the file";
        return std::nullopt;
    }
    ++i;
    SheetFrames sheet;
    bool haveFrames = false;
    std::string key;
    while (i < t.size() && !(t[i].kind == Token::Close && t[i].name == "dict")) {
        if (!keyAt(t, i, key)) { error = "expected a key in the top dictionary"; return std::nullopt; }
        i += t[i + 1].kind == Token::Text ? 3 : 2;
        if (i >= t.size()) break;
        if ((key == "frames" || key == "metadata") && t[i].kind == Token::Open && t[i].name == "dict") {
            std::size_t j = i + 1;
            std::string inner;
            while (j < t.size() && !(t[j].kind == Token::Close && t[j].name == "dict")) {
                if (!keyAt(t, j, inner)) { error = "expected a key in \"" + key + "\""; return std::nullopt; }
                j += t[j + 1].kind == Token::Text ? 3 : 2;
                if (key == "frames") {
                    sheet.frames.insert(inner);
                } else if ((inner == "textureFileName" || inner == "realTextureFileName") && j + 1 < t.size() &&
                           t[j].kind == Token::Open && t[j].name == "string" && t[j + 1].kind == Token::Text) {
                    if (sheet.texture.empty() || inner == "realTextureFileName") sheet.texture = unescape(t[j + 1].name);
                }
                j = skipValue(t, j);
            }
            if (key == "frames") haveFrames = true;
            i = j + 1;
        } else {
            if (key == "frames" && t[i].kind == Token::Empty && t[i].name == "dict") haveFrames = true;
            i = skipValue(t, i);
        }
    }
    if (!haveFrames) {
        error = "no \"frames\" dictionary";
        return std::nullopt;
    }
    return sheet;
}

}  // namespace eng
