#pragma once
// Between the start menu and the world map: the loading screen while the
// map's largest pictures load (in two passes), then on the very first start
// the intro video through the host, and the map once it reports the end.

#include <string>
#include <vector>

#include "engine/core/Scene.h"

class LoadingLayer;

class VideoScene : public eng::Scene {
public:
    static constexpr int LOADING_Z = 100;

    static VideoScene* create();
    static VideoScene* scene() { return create(); }
    VideoScene();
    ~VideoScene() override;

    bool init() override;

    // Shows the loading screen and starts the first pass 0.1 s later.
    void begingLoading();
    void startLoad();
    void firstPreOver();
    void preLoadOver();
    // "PLAYOVER": the host's video player has ended.
    void playerOver(eng::Ref* sender);
    void gotoNextScene();

    LoadingLayer* getLoadingLayer() const { return loadingLayer; }
    // The two passes as they stand now.
    static std::vector<std::string> firstPictures();
    static std::vector<std::string> secondPictures();

private:
    LoadingLayer* loadingLayer = nullptr;  // a child while the pictures load
    bool waitingForVideo = false;
};
