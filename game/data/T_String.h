#pragma once
// Small string and random-number helpers used all over the game. Random
// numbers come from the C library's 48-bit generator (seeded at launch).

#include <map>
#include <string>
#include <vector>

class T_String {
public:
    // An integer in [0, n-1]; 0 for n <= 0.
    static int irand(int n);
    // An integer in [lo, hi], both included.
    static int irand(int lo, int hi);

    static std::vector<std::string> split(const std::string& text, char sep);
    // Appends the pieces to `out` without clearing it.
    static void split(const std::string& text, char sep, std::vector<std::string>& out);

    // "k:v,k:v" lists; the first value of a repeated key wins.
    static std::map<std::string, int> string2map_int(const std::string& text);
    static std::string map2string_int(const std::map<std::string, int>& map);

    static std::string itoa(int n);
    static std::string ftoa(float x);
};
