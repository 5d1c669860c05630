/*
 * Turns a scene file into a node tree; the effect and dialog calls all end in createNode. That
 * registers the caller's loader in a loader library and lets a SceneReader build the tree. When a
 * target and a call-back are given, it also starts a delay on the target, its length taken from
 * SceneFileTimes. Failures go to unreadable, which does not return, so callers need not test for
 * null.
 */
#include "app/texts/SceneFileFactory.h"

#include <cstdlib>

#include "app/texts/BaseSceneFileEffect.h"
#include "app/texts/SceneFileTimes.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Actions.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

namespace {
// The end call-back comes this much before the animation's last frame.
constexpr float CALLBACK_LEAD_SECONDS = 0.1f;
}  // namespace

SceneFileFactory* SceneFileFactory::sharedSceneFileFactory() {
    static SceneFileFactory* factory = new SceneFileFactory();
    return factory;
}

void SceneFileFactory::unreadable(const std::string& file, const std::string& reason) {
    eng::log("scene file %s cannot be read: %s", file.c_str(), reason.c_str());
    eng::Director::getInstance()->end();
    // Leave without unwinding the frame we are in: what the player has is
    // already on disk (every settings write is its own transaction).
    eng::Settings::getInstance().close();
    eng::AudioEngine::getInstance().end();
    // _Exit runs neither static destructors nor atexit handlers, so whatever must be shut down has
    // to be closed above this line.
    std::_Exit(EXIT_FAILURE);
}

eng::Node* SceneFileFactory::createNode(const std::string& className, eng::NodeLoader* loader,
                                        const std::string& file, eng::Node* target,
                                        eng::SEL_CallFunc callback) {
    if (!loader) unreadable(file, "no node loader given");
    if (file.empty()) unreadable(file, "no file given");

    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->registerNodeLoader(className, loader);
    eng::SceneReader reader(library, className);
    eng::Node* root = reader.readNodeGraphFromFile(file);
    if (!root) unreadable(file, reader.error());

    if (target && callback) {
        // A file of 60 frames lasts 2 s and calls back after 1.9 s; one without a table row counts
        // as 5 s and calls back after 4.9 s.
        float wait = SceneFileTimes::getseconds(file) - CALLBACK_LEAD_SECONDS;
        // A length under 0.1 s, such as a row with no frames, would give a negative delay; it
        // calls back without waiting instead.
        if (wait < 0) wait = 0;
        // The delay runs on the target because the new root has no parent yet.
        target->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                                eng::CallFunc::create(target, callback)));
    }
    return root;
}

eng::Node* SceneFileFactory::createEffect(const std::string& file) {
    return createNode("", BaseSceneFileEffectLoader::loader(), file, nullptr, nullptr);
}

eng::Node* SceneFileFactory::createEffect(const std::string& file, eng::Node* target,
                                          eng::SEL_CallFunc callback) {
    return createNode("", BaseSceneFileEffectLoader::loader(), file, target, callback);
}

eng::Node* SceneFileFactory::createDialog(const std::string& className, eng::NodeLoader* loader,
                                          const std::string& file) {
    return createNode(className, loader, file, nullptr, nullptr);
}
