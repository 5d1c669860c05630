#include "data/T_String.h"

#include <cstdio>
#include <cstdlib>

int T_String::irand(int n) {
    if (n <= 0) return 0;
    const long r = lrand48();
    // Single precision on purpose: the same draws give the same picks as
    // every earlier build of the game.
    const float twoToMinus31 = 1.0f / 2147483648.0f;
    float x = static_cast<float>(r) * twoToMinus31;
    x = x * static_cast<float>(n);
    // Rounding may carry x up to n, and for n above 2^24 even past it (and
    // past the int range): every such draw counts as 0, the same as k == n.
    if (x >= static_cast<float>(n)) return 0;
    const int k = static_cast<int>(x);
    return k >= n ? 0 : k;
}

int T_String::irand(int lo, int hi) { return lo + irand(hi - lo + 1); }

std::vector<std::string> T_String::split(const std::string& text, char sep) {
    std::vector<std::string> out;
    split(text, sep, out);
    return out;
}

void T_String::split(const std::string& text, char sep, std::vector<std::string>& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::map<std::string, int> T_String::string2map_int(const std::string& text) {
    std::map<std::string, int> result;
    for (const std::string& piece : split(text, ',')) {
        std::size_t colon = piece.find(':');
        if (colon == std::string::npos)
            result.emplace(piece, std::atoi(piece.c_str()));
        else
            result.emplace(piece.substr(0, colon), std::atoi(piece.c_str() + colon + 1));
    }
    return result;
}

std::string T_String::map2string_int(const std::map<std::string, int>& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += ',';
        out += key;
        out += ':';
        out += itoa(value);
    }
    return out;
}

std::string T_String::itoa(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

std::string T_String::ftoa(float x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(x));
    return buf;
}
