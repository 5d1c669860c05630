/*
 * Builds the first scene in two levels: scene() makes the scene and adds a layer, whose init()
 * adds the logo. Only a failed scene gives null; without a layer or logo the scene is simply
 * emptier.
 */
#include "app/HelloWorld.h"

#include "View/Dialog/LogoDialog.h"
#include "engine/core/Scene.h"

HelloWorld* HelloWorld::create() {
    return eng::createChecked<HelloWorld>();
}

eng::Scene* HelloWorld::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

bool HelloWorld::init() {
    if (!eng::Layer::init()) return false;
    // The logo plays and then hands over to the start menu.
    if (LogoDialog* logo = LogoDialog::create()) {
        logo->setAnchorPoint(eng::Vec2(0, 0));
        logo->setPosition(0, 0);
        addChild(logo);
    }
    return true;
}
