#include "View/Scene/LoadingLayer.h"

#include <cstdlib>

#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/AsyncImageLoader.h"
#include "engine/widgets/LabelTTF.h"
#include "player/UserData.h"

namespace {
const char* const FIRST_TIP_SHOWN = "first_tishi_content";
}  // namespace

LoadingLayer* LoadingLayer::create() {
    return eng::createChecked<LoadingLayer>();
}

LoadingLayer::~LoadingLayer() = default;

bool LoadingLayer::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    initUIView();
    return true;
}

int LoadingLayer::chooseTipNumber() {
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue(FIRST_TIP_SHOWN) == 0) {
        user->setAttrValue(FIRST_TIP_SHOWN, 1);
        return 0;
    }
    int n = static_cast<int>(drand48() * TIP_COUNT + 1);
    return n > TIP_COUNT ? TIP_COUNT : n;
}

void LoadingLayer::initUIView() {
    winSize = eng::Director::getInstance()->getWinSize();
    const float w = winSize.width;
    const float h = winSize.height;

    tipNumber = chooseTipNumber();
    std::string tip = LangFactory::sharedLangFactory()->createTest("loadingtips" + std::to_string(tipNumber));
    float fontSize = w == 1136 ? 26 : 22;
    if (eng::LabelTTF* label = eng::LabelTTF::create(tip, "fonts/cartoon.ttf", fontSize,
                                                     eng::Size(w * 750 / 800, h * 60 / 480),
                                                     eng::TextAlignment::Center)) {
        label->setColor(eng::Color3B(255, 255, 255));
        label->setAnchorPoint(eng::Vec2(0.5f, 0));
        label->setPosition(w * 0.5f, h * 20 / 480);
        addChild(label, 3);
    }
    if (eng::Sprite* ring = eng::Sprite::create("loadingyuan.png")) {
        ring->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        ring->setPosition(w * 0.5f, h * 0.5f);
        addChild(ring);
    }
    const char* figure = drand48() < 0.5 ? "Scenebook/loadingniu.sbi" : "Scenebook/loadingjuhua.sbi";
    if (eng::Node* node = SceneFileFactory::sharedSceneFileFactory()->createEffect(figure)) {
        node->setPosition(w * 0.5f, h * 0.5f);
        addChild(node, 1, FIGURE_TAG);
    }
    schedule(schedule_selector(LoadingLayer::loadingOver), TIME_OUT);
}

void LoadingLayer::onEnter() {
    eng::LayerColor::onEnter();
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void LoadingLayer::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile("sbResources/loading/loading.plist");
    frames.removeSpriteFramesFromFile("sbResources/shalou/shalou.plist");
    eng::LayerColor::onExit();
}

// Nothing under the loading screen may be touched.
bool LoadingLayer::touchBegan(eng::Touch*) { return true; }

void LoadingLayer::begLoadWithVector(const std::vector<std::string>& paths, eng::Ref* newTarget,
                                     eng::SEL_CallFunc newSelector) {
    target = newTarget;
    selector = newSelector;
    total = static_cast<int>(paths.size());
    loaded = 0;
    if (paths.empty()) return;
    if (finished) {
        // The time-out has already let the game go on: a later pass must not
        // keep it waiting on pictures the screen no longer waits for.
        closeCallBack();
        return;
    }
    pending = paths;
    passOpen = true;
    requestPicture(pending.front());
}

void LoadingLayer::requestPicture(const std::string& path) {
    eng::AsyncImageLoader::getInstance().addImageAsync(path, this,
                                                       callfuncO_selector(LoadingLayer::loadingCallBack));
}

void LoadingLayer::loadingCallBack(eng::Ref* texture) {
    // A picture asked for before the time-out, arriving after it, or after the
    // screen was taken away, has nobody waiting for it.
    if (finished || !passOpen || pending.empty()) return;
    if (!isRunning()) {
        // Taken off the screen mid-load: the scene it would hand over to is gone.
        passOpen = false;
        pending.clear();
        return;
    }
    if (!texture) eng::log("loading: %s could not be loaded", pending.front().c_str());
    ++loaded;
    pending.erase(pending.begin());
    if (!pending.empty()) {
        requestPicture(pending.front());
        return;
    }
    passOpen = false;
    closeCallBack();
}

void LoadingLayer::closeCallBack() {
    if (target && selector) (target->*selector)();
}

void LoadingLayer::loadingOver(float) {
    finished = true;
    unschedule(schedule_selector(LoadingLayer::loadingOver));
    // Only a pass still waiting is let go; one already delivered has called
    // its continuation, and calling it twice would build the next screen twice.
    if (!passOpen) return;
    eng::log("loading: %d of %d pictures after %.0f s, going on", loaded, total, TIME_OUT);
    passOpen = false;
    pending.clear();
    closeCallBack();
}
