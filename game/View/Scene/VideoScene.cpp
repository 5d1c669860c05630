/*
 * Runs a chain of callbacks from the loading screen to the map. begingLoading starts a delayed
 * startLoad, and each loading pass calls the next step when it is done: firstPreOver, then
 * preLoadOver. There a new player is sent to the video and the scene waits for the host's
 * notification; otherwise the map opens at once. loadingLayer and waitingForVideo tell the
 * callbacks whether they still apply.
 */
#include "View/Scene/VideoScene.h"

#include "View/Map/MapPictures.h"
#include "View/Navigation.h"
#include "View/Scene/LoadingLayer.h"
#include "app/AudioHelper.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Actions.h"
#include "player/UserData.h"

namespace {
const char* const GUIDE_VIDEO = "guidevideo.mp4";
}  // namespace

VideoScene* VideoScene::create() {
    return eng::createChecked<VideoScene>();
}

VideoScene::VideoScene() {
    eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(VideoScene::playerOver),
                                                       NOTIFY_PLAYOVER);
}

VideoScene::~VideoScene() {
    // The observer is registered for the object's whole life, so it must go here, or a later
    // notification would be delivered to a destroyed scene.
    eng::NotificationCenter::getInstance().removeObserver(this, NOTIFY_PLAYOVER);
    removeAllChildren();
}

bool VideoScene::init() { return eng::Scene::init(); }

void VideoScene::begingLoading() {
    loadingLayer = LoadingLayer::create();
    if (loadingLayer) addChild(loadingLayer, LOADING_Z);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                    eng::CallFunc::create(this, callfunc_selector(VideoScene::startLoad)), nullptr));
}

// The theme panels of the first ten themes come in the first pass, the rest
// in the second.
constexpr std::size_t FIRST_PASS_PANELS = 20;

std::vector<std::string> VideoScene::firstPictures() {
    std::vector<std::string> list = MapPictures::mountains();
    // The map guide's page turn comes up only before the guide has been seen.
    if (UserData::sharedUserData()->getAttr_V("is_first_time").empty()) {
        list.push_back("sbResources/fanyeguangxian.png");
        list.push_back("sbResources/fanyeshiyitu.png");
    }
    const std::vector<std::string> panels = MapPictures::themePanels();
    // themePanels() must return at least FIRST_PASS_PANELS entries, as the end of this range is
    // not checked.
    list.insert(list.end(), panels.begin(), panels.begin() + FIRST_PASS_PANELS);
    return list;
}

std::vector<std::string> VideoScene::secondPictures() {
    const std::vector<std::string> panels = MapPictures::themePanels();
    // Takes up exactly where firstPictures stops: of 24 panels the first pass gets indices 0 to 19
    // and this one 20 to 23. With exactly 20 the list is empty.
    return std::vector<std::string>(panels.begin() + FIRST_PASS_PANELS, panels.end());
}

void VideoScene::startLoad() {
    if (!loadingLayer) return;
    loadingLayer->begLoadWithVector(firstPictures(), this, callfunc_selector(VideoScene::firstPreOver));
}

void VideoScene::firstPreOver() {
    if (!loadingLayer) return;
    loadingLayer->begLoadWithVector(secondPictures(), this, callfunc_selector(VideoScene::preLoadOver));
}

void VideoScene::preLoadOver() {
    if (loadingLayer) {
        loadingLayer->removeAllChildren();
        loadingLayer->removeFromParentAndCleanup(true);
        loadingLayer = nullptr;
    }
    if (UserData::sharedUserData()->is_Newer()) {
        AudioHelper::stopBgMusic(false);
        // Set before the host is asked, because playerOver ignores an end that is reported while
        // the flag is false.
        waitingForVideo = true;
        if (playGuideVideo(GUIDE_VIDEO)) return;
        // A host without a video player would leave a new player here for good.
        waitingForVideo = false;
    }
    gotoNextScene();
}

void VideoScene::playerOver(eng::Ref*) {
    // Only the video this scene asked for leads on, and only once.
    if (!waitingForVideo) return;
    // Cleared before the delay starts, so a second notification within that 0.1 s cannot queue
    // another change to the map.
    waitingForVideo = false;
    sendBiData(BiTexts::juqing());
    runAction(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                    eng::CallFunc::create(this, callfunc_selector(VideoScene::gotoNextScene)),
                                    nullptr));
}

void VideoScene::gotoNextScene() { Navigation::toMapDirectly(); }
