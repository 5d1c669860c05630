/*
 * Builds scenes that take their size from the Director once, in init().
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    return eng::createChecked<Scene>();
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    // Does not shift placement, given the flag above.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
