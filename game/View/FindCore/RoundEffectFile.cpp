/*
 * Builds effect nodes through the shared scene file factory, leaving their removal to the caller
 * or to the node itself once the file's running time is over.
 */
#include "View/FindCore/RoundEffectFile.h"

#include "app/texts/SceneFileFactory.h"
#include "app/texts/SceneFileTimes.h"
#include "engine/core/Actions.h"
#include "engine/core/Node.h"

eng::Node* createRoundEffect(const std::string& file, eng::Node* target, eng::SEL_CallFunc callback) {
    SceneFileFactory* factory = SceneFileFactory::sharedSceneFileFactory();
    // A target without a call-back, or the reverse, counts as neither: the effect then plays
    // without reporting its end.
    if (target && callback) return factory->createEffect(file, target, callback);
    return factory->createEffect(file);
}

eng::Node* createPassingRoundEffect(const std::string& file) {
    eng::Node* effect = createRoundEffect(file);
    if (effect) {
        effect->runAction(eng::Sequence::create(eng::DelayTime::create(SceneFileTimes::getseconds(file)),
                                                eng::RemoveSelf::create(), nullptr));
    }
    return effect;
}
