#include "app/HelloWorld.h"

#include "engine/core/Scene.h"

HelloWorld* HelloWorld::create() {
    auto* layer = new HelloWorld();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* HelloWorld::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

bool HelloWorld::init() {
    // The logo dialog goes here, at (0, 0) with anchor (0, 0), once it exists.
    return eng::Layer::init();
}
