/*
 * Builds the map's scenery as nodes that fill themselves in init() and stay passive afterwards.
 * Each create() goes through made(), which runs init() and either hands back an autoreleased node
 * or deletes it. Pictures are placed by their lower-left corner, so a row is laid out by adding up
 * widths; clouds are placed freely. A missing picture leaves a gap or a shorter row, but does not
 * make init() fail.
 */
#include "View/Map/MapScenery.h"

#include <cstdlib>
#include <string>

#include "data/GuanKa.h"
#include "data/T_String.h"
#include "data/Theme.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"

namespace {

constexpr float PANEL_SCALE = 2.0f / 3.0f;

// Runs the second construction step. A node whose init() fails has no other holder yet and is
// deleted directly; a good one is autoreleased, so the caller must add it to a parent or retain it
// to keep it.
template <typename T>
T* made(T* node) {
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A picture with its lower-left corner at (x, y); null when it cannot be read.
eng::Sprite* cornerSprite(const std::string& file, float x, float y) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setPosition(x, y);
    return sprite;
}

}  // namespace

// ---- background strip ------------------------------------------------------

ThemeMapBg* ThemeMapBg::create(Theme* theme) { return made(new ThemeMapBg(theme)); }

bool ThemeMapBg::init() {
    if (!eng::Node::init() || !theme) return false;
    if (eng::Sprite* strip = cornerSprite("blocks/bg" + theme->id + ".png", 0, 0)) {
        strip->setScaleX(PANEL_SCALE);
        // The strip is one pixel high: stretched to the window's height.
        const float h = strip->getContentSize().height;
        strip->setScaleY(h > 0 ? eng::Director::getInstance()->getWinSize().height / h : 1.0f);
        addChild(strip);
    }
    return true;
}

// Turns the 1-based theme id into a 0-based index: id "3" gives 2, and no theme gives -1.
int ThemeMapBg::getId() const { return theme ? std::atoi(theme->id.c_str()) - 1 : -1; }

// ---- fog -------------------------------------------------------------------

MapMiwu* MapMiwu::create() { return made(new MapMiwu()); }

bool MapMiwu::init() {
    if (!eng::Node::init()) return false;
    // Without a current level the player counts as being in theme 1, so the fog starts at theme 2.
    GuanKa* current = GuanKa::getone(UserData::sharedUserData()->getAtId());
    const int t = current ? std::atoi(current->theme.c_str()) : 1;
    if (t >= 20) return true;  // the last theme reached: nothing is hidden
    Theme* next = Theme::getone(std::to_string(t + 1));
    if (!next) return true;
    const float s = eng::Director::getInstance()->getWinSize().height / 480.0f;
    // Pieces overlap by 500 picture pixels so their soft edges meet.
    const float step = s * (2048 - 500);
    // In a window 480 high s is 1 and the step 1548, so pieces start at x, x + 1548 and so on
    // until the map's width is reached; the last may reach past it.
    for (float x = next->get_bgCCPoint().x; x < static_cast<float>(Theme::allwidth); x += step) {
        eng::Sprite* piece = cornerSprite("blocks/miwu_01.png", 0, 0);
        if (!piece) break;
        const float w1 = piece->getContentSize().width;
        float w2 = 0;
        // The second and third pictures are children of the first, placed in its unscaled widths;
        // the scale and position set below then move all three as one.
        if (eng::Sprite* second = cornerSprite("blocks/miwu_02.png", w1, 0)) {
            w2 = second->getContentSize().width;
            piece->addChild(second);
        }
        if (eng::Sprite* third = cornerSprite("blocks/miwu_03.png", w1 + w2, 0)) piece->addChild(third);
        piece->setScale(s);
        piece->setPosition(x, 0);
        addChild(piece);
        pieces.push_back(piece);
    }
    return true;
}

// ---- mountains, clouds, grass ---------------------------------------------

MapMountain* MapMountain::create() { return made(new MapMountain()); }

bool MapMountain::init() {
    if (!eng::Node::init()) return false;
    int x = -2915;
    for (int i = 1; i <= 5; ++i) {
        eng::Sprite* hill = cornerSprite("blocks/mountain/back_mountain_" + std::to_string(i) + ".png",
                                         static_cast<float>(x), 0);
        if (!hill) continue;
        addChild(hill);
        // Only a picture that loaded moves x on, so a missing hill leaves no hole: the next one
        // takes its place.
        x += static_cast<int>(hill->getContentSize().width);
    }
    return true;
}

MapCloud* MapCloud::create() { return made(new MapCloud()); }

bool MapCloud::init() {
    if (!eng::Node::init()) return false;
    // "4" stands twice because the fixed clouds use indexes 0 to 5 in order, and two of them show
    // that picture.
    static const char* const names[] = {"2", "3", "4", "4", "5", "zhong", "da", "xiao"};
    auto add = [this](int nameIndex, float x, float y) {
        eng::Sprite* cloud = eng::Sprite::create(std::string("blocks/cloud/") + names[nameIndex] + ".png");
        if (!cloud) return;
        cloud->setScale(PANEL_SCALE);
        cloud->setPosition(x, y);
        addChild(cloud);
    };
    // The clouds sit left of the map's origin: the parallax slides them in.
    const float fixedX[] = {2385, 2705, 2660, 5155, 5590, 5836};
    const float fixedY[] = {350, 345, 380, 300, 380, 290};
    // The first cloud, for example, lands at 2385 - 5000 = -2615.
    for (int i = 0; i < 6; ++i) add(i, fixedX[i] - 5000, fixedY[i]);
    for (int i = 0; i < 11; ++i) {
        const int name = T_String::irand(0, 7);
        const int x = T_String::irand(0, 4000) - 5000;
        const int y = T_String::irand(290, 390);
        add(name, static_cast<float>(x), static_cast<float>(y));
    }
    return true;
}

GrassView* GrassView::create() { return made(new GrassView()); }

bool GrassView::init() {
    if (!eng::Node::init()) return false;
    int x = 0;
    for (int i = 0; i < 22; ++i) {
        eng::Sprite* grass = cornerSprite("blocks/grass/1ceng_01.png", static_cast<float>(x), 0);
        // The same file is used for each tuft, so once it fails there is no point in going on.
        if (!grass) break;
        addChild(grass);
        x += static_cast<int>(grass->getContentSize().width);
    }
    return true;
}
