#include "View/Scene/VideoScene.h"

#include "View/Dialog/DialogExits.h"
#include "View/Scene/LoadingLayer.h"
#include "app/AudioHelper.h"
#include "app/events/NotificationNames.h"
#include "app/host/BiTexts.h"
#include "app/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Actions.h"
#include "player/UserData.h"

namespace {
const char* const GUIDE_VIDEO = "guidevideo.mp4";
}  // namespace

VideoScene* VideoScene::create() {
    auto* scene = new VideoScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

VideoScene::VideoScene() {
    eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(VideoScene::playerOver),
                                                       NOTIFY_PLAYOVER);
}

VideoScene::~VideoScene() {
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

std::vector<std::string> VideoScene::firstPictures() {
    std::vector<std::string> list;
    for (int i = 1; i <= 5; ++i) list.push_back("blocks/mountain/back_mountain_" + std::to_string(i) + ".png");
    // The map guide's page turn comes up only before the guide has been seen.
    if (UserData::sharedUserData()->getAttr_V("is_first_time").empty()) {
        list.push_back("sbResources/fanyeguangxian.png");
        list.push_back("sbResources/fanyeshiyitu.png");
    }
    for (const char* path :
         {"blocks/Bgs/theme1/01_03.png", "blocks/Bgs/theme1/01_05.png", "blocks/Bgs/theme2/2_02.png",
          "blocks/Bgs/theme2/2_03.png", "blocks/Bgs/theme3/3_03.png", "blocks/Bgs/theme3/3_04.png",
          "blocks/Bgs/theme4/4_02.png", "blocks/Bgs/theme4/4_04.png", "blocks/Bgs/theme5/5_03.png",
          "blocks/Bgs/theme5/5_05.png", "blocks/Bgs/theme6/6_02.png", "blocks/Bgs/theme7/7_02.png",
          "blocks/Bgs/theme7/7_04.png", "blocks/Bgs/theme7/7_05.png", "blocks/Bgs/theme8/8_02.png",
          "blocks/Bgs/theme8/8_04.png", "blocks/Bgs/theme9/9_03.png", "blocks/Bgs/theme9/9_05.png",
          "blocks/Bgs/theme10/10_05.png", "blocks/Bgs/theme10/10_07.png"}) {
        list.push_back(path);
    }
    return list;
}

std::vector<std::string> VideoScene::secondPictures() {
    return {"blocks/Bgs/theme11/11_02.png", "blocks/Bgs/theme11/11_04.png", "blocks/Bgs/theme12/12_02.png",
            "blocks/Bgs/theme12/12_04.png", "blocks/Bgs/theme13/13_03.png", "blocks/Bgs/theme13/13_06.png",
            "blocks/Bgs/theme14/14_03.png", "blocks/Bgs/theme14/14_06.png", "blocks/Bgs/theme15/15_02.png",
            "blocks/Bgs/theme16/16.png",    "blocks/Bgs/theme17/17.png",    "blocks/Bgs/theme18/18_01.png",
            "blocks/Bgs/theme18/18_04.png", "blocks/Bgs/theme18/18_06.png", "blocks/Bgs/theme19/19_03.png",
            "blocks/Bgs/theme19/19_06.png", "blocks/Bgs/theme20/1.png",     "blocks/Bgs/theme20/10.png",
            "blocks/Bgs/theme20/20_02.png"};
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
        waitingForVideo = true;
        if (playGuideVideo(GUIDE_VIDEO)) return;
        // A host without a video player would leave a new player here for good.
        waitingForVideo = false;
    }
    DialogExits::toMapDirectly();
}

void VideoScene::playerOver(eng::Ref*) {
    // Only the video this scene asked for leads on, and only once.
    if (!waitingForVideo) return;
    waitingForVideo = false;
    sendBiData(BiTexts::juqing());
    runAction(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                    eng::CallFunc::create(this, callfunc_selector(VideoScene::gotoNextScene)),
                                    nullptr));
}

void VideoScene::gotoNextScene() { DialogExits::toMapDirectly(); }
