#include "View/FindCore/RoundEffectFile.h"

#include "app/texts/SceneFileFactory.h"

eng::Node* createRoundEffect(const std::string& file, eng::Node* target, eng::SEL_CallFunc callback) {
    SceneFileFactory* factory = SceneFileFactory::sharedSceneFileFactory();
    if (target && callback) return factory->createEffect(file, target, callback);
    return factory->createEffect(file);
}
