#pragma once
// The scene every change between the map and a round passes through: it
// shows the loading screen, loads what the next screen needs and replaces
// itself with it. Each of the three init calls only stores its arguments;
// the work starts 0.1 s later, once this is the running scene.

#include <memory>
#include <string>
#include <vector>

#include "View/Scene/MapAfterRound.h"
#include "engine/core/Scene.h"

class LoadingLayer;
class NormalFind;

// False during the first pass of a round load (the effects), true during the
// second (the round's own pictures).
extern bool g_isLoadOver;

class LoadingScene : public eng::Scene {
public:
    static constexpr int LAYER_Z = 100;
    static constexpr float START_DELAY = 0.1f;

    static LoadingScene* create();
    static LoadingScene* scene() { return create(); }
    ~LoadingScene() override;

    bool init() override;

    // Back to the world map; the flags pick its after-round operation.
    void initMapScene(bool showNext, bool returning);
    // A round of `levelId`; takes ownership of `find`.
    void initFindScene(const std::string& levelId, bool findFlag, NormalFind* find);
    // The online battle's round; takes ownership of `find`.
    void initNetBattleScene(const std::string& levelId, NormalFind* find);

    // The lists each load asks for, as they stand at the time of the call.
    static std::vector<std::string> mapPictures();
    // Also draws the result dialogs' girls for the coming round.
    static std::vector<std::string> roundEffectPictures(const std::string& levelId);

    LoadingLayer* getLoadingLayer() const { return layer; }

private:
    void startLoad();
    void preLoadOver();
    void startLoadFindScene();
    void findScenePreloadOver();
    void startLoadNetBattle();
    void netBattleLoadOver();
    void removeLoadingLayer();
    void startAfterDelay(eng::SEL_CallFunc step);

    LoadingLayer* layer = nullptr;  // a child
    std::string levelId;
    bool findFlag = false;
    std::unique_ptr<NormalFind> find;  // until the round's scene takes it
    bool returning = false;
    bool showNext = false;
};
