/*
 * Supplies an inert root for effect files: the loader makes the layer, and the layer answers each
 * lookup with null or false, so no handler or member is bound.
 */
#include "app/texts/BaseSceneFileEffect.h"

BaseSceneFileEffect* BaseSceneFileEffect::create() {
    return eng::createChecked<BaseSceneFileEffect>();
}

eng::SEL_MenuHandler BaseSceneFileEffect::onResolveMenuSelector(eng::Ref*, const std::string&) {
    return nullptr;
}

eng::SEL_MenuHandler BaseSceneFileEffect::onResolveControlSelector(eng::Ref*, const std::string&) {
    return nullptr;
}

bool BaseSceneFileEffect::onAssignMember(eng::Ref*, const std::string&, eng::Node*) { return false; }

void BaseSceneFileEffect::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

BaseSceneFileEffectLoader* BaseSceneFileEffectLoader::loader() {
    // Starts with one reference, which autorelease hands to the pool; retain the loader to keep it
    // longer.
    auto* made = new BaseSceneFileEffectLoader();
    made->autorelease();
    return made;
}

eng::Node* BaseSceneFileEffectLoader::createNode(eng::Node*, eng::SceneReader*) {
    return BaseSceneFileEffect::create();
}
