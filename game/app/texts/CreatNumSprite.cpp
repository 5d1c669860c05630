/*
 * Builds a label from separate pictures added as children of one node. CreatNumSprite places the
 * opening word or sign at the origin, then addNumber lays the digits to its right and adds any
 * closing pictures. Each position is worked out from the picture before it or from the lead, so
 * the order of the calls is the order on screen.
 */
#include "app/texts/CreatNumSprite.h"

#include "app/AudioHelper.h"
#include "engine/core/Sprite.h"
#include "app/SoundEffects.h"

namespace {


// A missing picture still takes its place in the label (with no width), so
// the rest of the number is laid out and shown.
eng::Sprite* picture(const std::string& file) {
    if (eng::Sprite* sprite = eng::Sprite::create(file)) return sprite;
    return eng::Sprite::create();
}

float width(const eng::Node* node) { return node->getContentSize().width; }

// Adds `file` right after `before`, their edges touching (both anchored in the middle).
eng::Sprite* addAfter(eng::Node* node, eng::Node* before, const std::string& file) {
    eng::Sprite* next = picture(file);
    // Centre to centre is half of each width: with `before` at 0 and 40 wide and `next` 20 wide, x
    // is 0 + 20 + 10 = 30, and the edges meet at 20.
    next->setPosition(before->getPositionX() + width(before) / 2 + width(next) / 2, 0);
    node->addChild(next);
    return next;
}

eng::Sprite* addAtOrigin(eng::Node* node, const std::string& file) {
    eng::Sprite* sprite = picture(file);
    sprite->setPosition(0, 0);
    node->addChild(sprite);
    return sprite;
}

}  // namespace

void addNumber(int n, const std::string& prefix, eng::Node* node, eng::Node* lead, int kind) {
    // A minus sign is dropped, and 0 still gives one digit, so `last` always ends on a digit.
    const std::string digits = std::to_string(n < 0 ? -n : n);
    eng::Node* last = lead;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        eng::Sprite* digit = picture(prefix + digits[i] + ".png");
        // Digits step by their own width from one lead width past the lead's centre. With a lead
        // at 0, 20 wide, and digits 10 wide, 45 puts the 4 at 20 and the 5 at 30. Digit pictures
        // of unequal width would not line up edge to edge.
        float x = lead->getPositionX() + width(lead) + static_cast<float>(i) * width(digit);
        digit->setPosition(x, 0);
        node->addChild(digit);
        last = digit;
    }
    if (kind == NUM_SPRITE_GOLD) {
        eng::Sprite* jin = addAfter(node, last, "ziti/zhao_jin.png");
        addAfter(node, jin, "ziti/zhao_bi.png");
    } else if (kind == NUM_SPRITE_SECONDS) {
        addAfter(node, last, "ziti/zhao_m.png");
    }
}

void CreatNumSprite(int n, const std::string& prefix, eng::Node* node, int kind) {
    if (!node) return;
    // Only the two speed kinds play a sound; gold and seconds are silent, and an unknown kind adds
    // nothing.
    switch (kind) {
        case NUM_SPRITE_COMBO:
            if (n != 0) {
                eng::Sprite* word = addAtOrigin(node, "ziti/ss_shensu2.png");
                eng::Sprite* sign = addAfter(node, word, "ziti/ss_x.png");
                sign->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                addNumber(n, prefix, node, sign, kind);
            } else {
                addAtOrigin(node, "ziti/ss_shensu.png");
            }
            AudioHelper::playEffect(SoundEffects::FIND_GODLIKE, false);
            break;
        case NUM_SPRITE_FASTEST:
            addAtOrigin(node, "ziti/hk_haokuai.png");
            AudioHelper::playEffect(SoundEffects::FIND_VERY_FAST, false);
            break;
        case NUM_SPRITE_GOLD:
        case NUM_SPRITE_SECONDS: {
            eng::Sprite* plus = addAtOrigin(node, "ziti/zhao_jia.png");
            addNumber(n, prefix, node, plus, kind);
            break;
        }
        default:
            break;
    }
}
