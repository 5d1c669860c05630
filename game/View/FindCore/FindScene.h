#pragma once
// The scene that holds a round on screen.

#include <string>

#include "engine/core/Scene.h"

class NormalFind;

class FindScene : public eng::Scene {
public:
    static FindScene* create();
    FindScene();
    ~FindScene() override;

    // Adds the round's controller; takes ownership of the round.
    void initFindScene(const std::string& levelId, bool battle, NormalFind* round);

    // The round of a level built from scratch (the desktop's --level): the
    // level becomes the selected one. Null when there is no such level.
    static FindScene* sceneForLevel(const std::string& levelId);
};
