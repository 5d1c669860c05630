/*
 * Plays two cloud animations in turn. init starts the first one with a call-back to this layer,
 * and that call-back swaps it for the second, whose end is reported to the target stored by
 * initlize. The target has to be stored before the first animation ends, because it is read just
 * once, when the second is created.
 */
#include "View/FindCore/Effect/CloundLayer.h"

#include "app/texts/SceneFileFactory.h"

CloundLayer* CloundLayer::create() {
    return eng::createChecked<CloundLayer>();
}

bool CloundLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Node* rolling = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/darkClouds.sbi", this, callfunc_selector(CloundLayer::clound1CallBack));
    rolling->setPositionX(0);
    addChild(rolling, 1, FIRST_STAGE_TAG);
    return true;
}

void CloundLayer::initlize(eng::Ref* target, eng::SEL_CallFunc callback) {
    endTarget = target;
    endCallback = callback;
}

void CloundLayer::clound1CallBack() {
    // The tag finds the first effect, so no pointer to it has to be kept.
    removeChildByTag(FIRST_STAGE_TAG, true);
    stage = 2;
    // The effects layer (a node) runs the end call-back; without a target
    // the clouds simply stay until they are cleared.
    auto* targetNode = dynamic_cast<eng::Node*>(endTarget);
    eng::Node* hanging = targetNode && endCallback
                             ? SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/darkClouds2.sbi",
                                                                                        targetNode, endCallback)
                             : SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/darkClouds2.sbi");
    hanging->setPositionX(0);
    addChild(hanging, 2);
}
