#include "player/T_Simple_Encode.h"

// The low bytes (0x17, 0x4F, 0x83, 0x6D, 0x3A) lie outside the digits and
// the minus sign, so a scrambled number never contains a readable digit.
const std::uint32_t T_Simple_Encode::hash[5] = {0x5A3C9E17u, 0x2B71D44Fu, 0x9E6A0C83u, 0x47F2B96Du, 0xC1E5583Au};

void T_Simple_Encode::encode(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ (hash[i % 5] & 0xFFu));
}

void T_Simple_Encode::decode(std::string& text) { encode(text); }
