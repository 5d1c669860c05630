#pragma once
// The root layer of the first scene. It carries the start-up logo, which
// then hands over to the start menu.

#include "engine/core/Layer.h"

namespace eng {
class Scene;
}

class HelloWorld : public eng::Layer {
public:
    static HelloWorld* create();
    // A new scene holding one HelloWorld layer (autoreleased).
    static eng::Scene* scene();

    bool init() override;
};
