#pragma once
// The root of a scene file played as an effect: a plain layer that takes all
// four scene-file call-back roles and answers each with nothing. An effect
// file can show pictures and animations but cannot call into the game.

#include "engine/core/Layer.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

class BaseSceneFileEffect : public eng::Layer,
                            public eng::SceneMenuSelectorResolver,
                            public eng::SceneControlSelectorResolver,
                            public eng::SceneMemberAssigner,
                            public eng::SceneNodeLoadedListener {
public:
    // Autoreleased; null when the layer cannot be initialised.
    static BaseSceneFileEffect* create();

    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const std::string& selectorName) override;
    eng::SEL_MenuHandler onResolveControlSelector(eng::Ref* target, const std::string& selectorName) override;
    bool onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) override;
    void onNodeLoaded(eng::Node* root, eng::NodeLoader* loader) override;
};

// Builds the root of an effect file as a BaseSceneFileEffect.
class BaseSceneFileEffectLoader : public eng::LayerLoader {
public:
    static BaseSceneFileEffectLoader* loader();  // autoreleased
    eng::Node* createNode(eng::Node* parent, eng::SceneReader* reader) override;
};
