/*
 * Builds one bag for the belt: a box picture chosen at random and, in front of it, a view for each
 * picture of one board layer. The map is kept by reference and the views are handed the addresses
 * of its elements, so the map must outlive the bag.
 */
#include "View/FindCore/FindThingsSecurityWorld.h"

#include "View/FindCore/FindThingsNode.h"
#include "data/T_String.h"
#include "engine/core/Sprite.h"
#include "round/FindNode.h"

FindThingsSecurityWorld* FindThingsSecurityWorld::create(std::map<int, FindNode>& layerNodes) {
    return eng::createChecked<FindThingsSecurityWorld>(layerNodes);
}

FindThingsSecurityWorld::FindThingsSecurityWorld(std::map<int, FindNode>& nodes) : layerNodes(nodes) {
    things = eng::Array::create();
    things->retain();
}

FindThingsSecurityWorld::~FindThingsSecurityWorld() {
    for (eng::Ref* r : *things) static_cast<FindThingsNode*>(r)->stopAllActions();
    things->release();
}

bool FindThingsSecurityWorld::init() {
    if (!eng::Layer::init()) return false;
    char box[64];
    std::snprintf(box, sizeof box, "FindCore/box%d.png", T_String::irand(1, 4));
    if (eng::Sprite* boxSprite = eng::Sprite::create(box)) {
        boxSprite->setAnchorPoint(eng::Vec2(0, 0));
        boxSprite->setPosition(0, 0);
        addChild(boxSprite, 0, BOX_TAG);
    }
    for (auto& [id, picture] : layerNodes) {
        FindThingsNode* view = FindThingsNode::create();
        view->setData(&picture, picture.alive, 0, "");
        view->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        view->setPosition(static_cast<float>(picture.x + 50), static_cast<float>(picture.y));
        // A picture that is no longer alive still gets its view, only hidden, so the array covers
        // the whole layer.
        if (!picture.alive) view->setVisible(false);
        addChild(view, 1);
        things->addObject(view);
    }
    return true;
}
