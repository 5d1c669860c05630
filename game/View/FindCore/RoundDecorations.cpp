/*
 * Dresses the round screen for its level: one backdrop picture, then effects chosen by the theme's
 * text. The nodes become children of the screen, while this object keeps pointers to the current
 * leaf and sand. Those two run as chains: a start method builds one effect with a call-back on
 * this object, and the call-back removes it and starts the next.
 */
#include "View/FindCore/RoundDecorations.h"

#include <cstdlib>
#include <string>

#include "View/FindCore/RoundEffectFile.h"
#include "data/GuanKa.h"
#include "data/T_String.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

namespace {
constexpr int BACKGROUND_Z = 0;
// Over the board (added after it at the same z), under the top bar (z 1) and
// the tool bar: falling petals and snow must not cover the clock or the
// names of what to find.
constexpr int DECORATION_Z = 0;
}  // namespace

// The level is held by reference and read by both add calls, so it must outlive them.
RoundDecorations* RoundDecorations::create(eng::Node* screen, const GuanKa& level) {
    return eng::createChecked<RoundDecorations>(screen, level);
}

void RoundDecorations::addBackground() {
    std::string file;
    if (level.is_Line()) {
        file = "FindCore/backGrounds/lunkuo.png";
    } else {
        // Themes 6, 17 and 20 have their own; the others alternate two.
        const std::string& theme = level.theme;
        std::string name = theme;
        // Theme 7 is odd and takes 1.png, theme 8 takes 2.png; text that is no number counts as 0
        // and takes 2.png too.
        if (theme != "6" && theme != "17" && theme != "20") name = std::atoi(theme.c_str()) % 2 == 1 ? "1" : "2";
        file = "FindCore/backGrounds/" + name + ".png";
    }
    if (eng::Sprite* bg = eng::Sprite::create(file)) {
        eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
        eng::Size visible = eng::Director::getInstance()->getVisibleSize();
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        screen->addChild(bg, BACKGROUND_Z);
    }
}

void RoundDecorations::addThemeEffects() {
    const std::string& theme = level.theme;
    const char* file = nullptr;
    if (theme == "4") file = "Scenebook/mapEffects/dianzhui/huaban.sbi";
    if (theme == "12") file = "Scenebook/mapEffects/dianzhui/xiaYu.sbi";
    if (theme == "13") file = "Scenebook/mapEffects/dianzhui/haidishijie.sbi";
    if (theme == "17") file = "Scenebook/mapEffects/dianzhui/xiaxue.sbi";
    if (theme == "18") file = "Scenebook/mapEffects/dianzhui/fengsha_youxi.sbi";
    // Themes not listed above leave the file null and add nothing here; theme 18 gets both this
    // effect and the sand chain.
    if (file) {
        if (eng::Node* decoration = createRoundEffect(file)) screen->addChild(decoration, DECORATION_Z);
    }
    if (theme == "6") startWindLeaf();
    if (theme == "18") startSand();
}

void RoundDecorations::startWindLeaf() {
    std::string file = "Scenebook/mapEffects/dianzhui/fengsha_yezi_" + T_String::itoa(T_String::irand(2)) + ".sbi";
    eng::Node* leaf = createRoundEffect(file, this, callfunc_selector(RoundDecorations::windLeafOver));
    if (!leaf) return;
    leaf->setPosition(0, static_cast<float>(T_String::irand(100)));
    screen->addChild(leaf, DECORATION_Z);
    windLeafEffect = leaf;
}

void RoundDecorations::windLeafOver() {
    if (windLeafEffect) windLeafEffect->removeFromParent();
    // Cleared before the restart, because startWindLeaf can return early and would leave the
    // pointer on the removed leaf.
    windLeafEffect = nullptr;
    startWindLeaf();
}

void RoundDecorations::startSand() {
    std::string file = "Scenebook/mapEffects/dianzhui/fengsha_fengsha" + T_String::itoa(T_String::irand(2)) + ".sbi";
    eng::Node* sand = createRoundEffect(file, this, callfunc_selector(RoundDecorations::sandOver));
    if (!sand) return;
    // The shift by 200 lets the sand start left of the screen's origin: a draw of 50 gives x -150,
    // a draw of 350 gives 150.
    sand->setPosition(static_cast<float>(T_String::irand(500) - 200), static_cast<float>(T_String::irand(300)));
    sand->setScale(2);
    screen->addChild(sand, DECORATION_Z);
    sandEffect = sand;
}

void RoundDecorations::sandOver() {
    if (sandEffect) sandEffect->removeFromParent();
    sandEffect = nullptr;
    startSand();
}
