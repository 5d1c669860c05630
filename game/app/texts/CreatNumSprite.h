#pragma once
// Picture-font numbers: each digit is its own picture (prefix + digit +
// ".png"), laid out left to right from the node's origin with the sign and
// words of the label's kind.

#include <string>

namespace eng {
class Node;
}

enum NumSpriteKind {
    NUM_SPRITE_COMBO = 1,    // speed word, "x" and the combo count (or the word alone for 0)
    NUM_SPRITE_FASTEST = 2,  // the fastest speed word; the number is ignored
    NUM_SPRITE_GOLD = 3,     // "+", the amount and the two gold pictures
    NUM_SPRITE_SECONDS = 4,  // "+", the amount and the seconds picture
};

// Adds the label of `kind` for n (n >= 0) to `node` and plays its sound.
void CreatNumSprite(int n, const std::string& prefix, eng::Node* node, int kind);

// The digits of n after `lead` (the picture already placed before them), and
// for kinds 3 and 4 the pictures that follow the digits.
void addNumber(int n, const std::string& prefix, eng::Node* node, eng::Node* lead, int kind);
