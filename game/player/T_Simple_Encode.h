#pragma once
// The scramble of integer values in the player record: byte i is XORed with
// the low byte of hash[i mod 5]. Encoding and decoding are the same step.

#include <cstdint>
#include <string>

class T_Simple_Encode {
public:
    static const std::uint32_t hash[5];

    static void encode(std::string& text);
    static void decode(std::string& text);
    static std::string encoded(std::string text) { encode(text); return text; }
    static std::string decoded(std::string text) { decode(text); return text; }
};
