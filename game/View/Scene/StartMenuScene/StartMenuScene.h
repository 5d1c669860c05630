#pragma once
// The title screen: the background and its flags, with the menu layer on it.

#include "engine/core/Scene.h"

class StartMenuScene : public eng::Scene {
public:
    static StartMenuScene* create();
    static StartMenuScene* scene() { return create(); }
    ~StartMenuScene() override;

    bool init() override;
};
