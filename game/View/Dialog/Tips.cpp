/*
 * Puts a text bubble beside a node and lays a clear button over the whole window that removes it
 * again. All the work is in initialize, to be called once after create. The direction name picks
 * the bubble's picture, the corner that touches the node and the shift of the text. The label is
 * measured first, and the bubble is then sized around it.
 */
#include "View/Dialog/Tips.h"

#include <cmath>

#include "View/Dialog/ExtMenuItemImage.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Scale9Sprite.h"

const std::string Tips::LEFT_TOP = "lefttop";
const std::string Tips::LEFT_BOTTOM = "leftbottom";
const std::string Tips::RIGHT_BOTTOM = "rightbottom";
const std::string Tips::RIGHT_TOP = "righttop";

namespace {

struct Direction {
    eng::Vec2 anchor;
    eng::Rect capInsets;
    float textOffsetY;
};

// The anchor is the corner of the bubble that sits on the item. LEFT_TOP gives (1, 0), the lower
// right corner, so the bubble extends to the left and upwards. An unknown name gets the values of
// RIGHT_TOP.
Direction directionOf(const std::string& name) {
    if (name == Tips::LEFT_TOP) return {eng::Vec2(1, 0), eng::Rect(17, 20, 5, 5), 7};
    if (name == Tips::LEFT_BOTTOM) return {eng::Vec2(1, 1), eng::Rect(10, 20, 10, 10), -7};
    if (name == Tips::RIGHT_BOTTOM) return {eng::Vec2(0, 1), eng::Rect(20, 20, 5, 5), -7};
    return {eng::Vec2(0, 0), eng::Rect(20, 20, 5, 5), 7};
}

}  // namespace

Tips* Tips::create() {
    return eng::createChecked<Tips>();
}

// Example: a text 500 wide and 20 high in a width of 220 has floor(2.27) = 2 extra lines, so the
// box is 20 + 40 + 5 = 65 high. A width of zero or less adds no lines and avoids the division.
eng::Size Tips::labelBox(const eng::Size& oneLine, float width) {
    const float extraLines = width > 0 ? std::floor(oneLine.width / width) : 0;
    return eng::Size(width, oneLine.height + extraLines * oneLine.height + 5);
}

void Tips::initialize(eng::Node* item, const std::string& text, const std::string& directionName, float width) {
    const Direction direction = directionOf(directionName);

    label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 22);
    // An empty label stands in, so the calls below have an object to work on.
    if (!label) label = eng::LabelTTF::create();
    // Dark on the light bubble.
    label->setColor(eng::Color3B(51, 51, 51));
    // The size read here is still that of the text on one line, which labelBox needs; it has to be
    // taken before the dimensions are set.
    label->setDimensions(labelBox(label->getContentSize(), width));
    label->setHorizontalAlignment(eng::TextAlignment::Left);
    const eng::Size box = label->getContentSize();

    const std::string picture = "sbResources/Common/tips_" + directionName + ".png";
    eng::Node* panel = nullptr;
    if (eng::Scale9Sprite* nine = eng::Scale9Sprite::create(picture, direction.capInsets)) {
        // The bubble leaves room around the text: a label box of 220 by 65 gives a bubble of 255
        // by 115.
        nine->setPreferredSize(eng::Size(box.width + 35, box.height + 50));
        panel = nine;
    } else {
        // Without the picture a plain node of the same size carries the text, so the placing below
        // works unchanged.
        panel = eng::Node::create();
        panel->setContentSize(eng::Size(box.width + 35, box.height + 50));
    }
    panel->setAnchorPoint(direction.anchor);
    // The item's position is given in its parent's space, so the parent has to convert it. Without
    // an item or a parent the panel stays where it was created.
    if (item && item->getParent()) panel->setPosition(item->getParent()->convertToWorldSpace(item->getPosition()));
    const eng::Size size = panel->getContentSize();
    label->setPosition(size.width / 2, size.height / 2 + direction.textOffsetY);
    panel->addChild(label);
    addChild(panel, 1);
    bubble = panel;

    // Any tap anywhere closes the tip; nothing under it is reached.
    const std::string clear = "sbResources/Common/tou4ming2.png";
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* shade =
            ExtMenuItemImage::create(clear, clear, this, menu_selector(Tips::pTipsShadeOnClose), false)) {
        shade->setContentSize(winSize);
        shade->setPosition(winSize.width / 2, winSize.height / 2);
        menu->addChild(shade);
    }
    addChild(menu, 2);
    touchTarget = menu;
}

void Tips::pTipsShadeOnClose(eng::Ref*) { removeFromParentAndCleanup(true); }
