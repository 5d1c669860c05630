/*
 * Stands between two screens while pictures load, then builds the next scene and replaces itself
 * with it. Each of the three routes (map, round, online battle) has an init method that stores its
 * arguments and queues a start step; that step hands a picture list to the LoadingLayer, which
 * calls back when the list is done or its time has run out. One init method is to be called after
 * create. The round model waits in `find` until a FindScene takes it, and an empty `find` marks
 * the handover as done.
 */
#include "View/Scene/LoadingScene.h"

#include <cstdlib>

#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/FindCore/FindScene.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapPictures.h"
#include "View/Scene/LoadingLayer.h"
#include "app/AudioHelper.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

// Tells findScenePreloadOver which of its two passes has just ended: false during the first, true
// from then on. It is a global, so its value outlives the scene.
bool g_isLoadOver = false;

namespace {

// How many of a theme's item pictures are loaded ahead when it is about to open.
constexpr std::size_t NEXT_THEME_PICTURES = 20;

}  // namespace

LoadingScene* LoadingScene::create() {
    return eng::createChecked<LoadingScene>();
}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() {
    if (!eng::Scene::init()) return false;
    layer = LoadingLayer::create();
    // Failing here lets the start steps use `layer` without a check.
    if (!layer) return false;
    addChild(layer, LAYER_Z);
    return true;
}

// The delay gives the caller time to make this scene the running one. A picture that reached the
// layer while it was not running would end the pass without calling back.
void LoadingScene::startAfterDelay(eng::SEL_CallFunc step) {
    runAction(eng::Sequence::create(eng::DelayTime::create(START_DELAY), eng::CallFunc::create(this, step), nullptr));
}

// Runs from inside the layer's own callback, so the layer may be destroyed while its methods are
// still on the stack. That works because they touch no member after calling the continuation; keep
// it so. A second call does nothing.
void LoadingScene::removeLoadingLayer() {
    if (!layer) return;
    layer->removeAllChildren();
    layer->removeFromParentAndCleanup(true);
    layer = nullptr;
}

// ---- to the map ------------------------------------------------------------

void LoadingScene::initMapScene(bool showNextLevel, bool returningFromRound) {
    showNext = showNextLevel;
    returning = returningFromRound;
    startAfterDelay(callfunc_selector(LoadingScene::startLoad));
}

// Besides collecting paths this may rewrite the shared level selection, and that change stays
// after the call.
std::vector<std::string> LoadingScene::mapPictures() {
    std::vector<std::string> list = MapPictures::themePanels();
    list.push_back("blocks/grass/1ceng_01.png");
    for (const std::string& mountain : MapPictures::mountains()) list.push_back(mountain);
    list.push_back("sbResources/gateOpen/gateOpen.png");
    // Below 100 the selection names a theme, not a level.
    if (std::atoi(Config::selectedGuankaId.c_str()) <= 99) {
        // A selection of "12" is replaced by the player's current level, while "101" is kept. Text
        // that is not a number reads as 0 and is replaced too.
        Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
    }
    GuanKa* level = GuanKa::getone(Config::selectedGuankaId);
    if (level && !level->is_hidden()) {
        GuanKa* next = GuanKa::getone(level->nextid);
        // Themes are compared as numbers: 10 comes after 9, though as text "10" would sort before
        // "9". A last level without a successor loads nothing extra.
        if (next && std::atoi(next->theme.c_str()) > std::atoi(level->theme.c_str())) {
            // The theme about to open: its pictures are loaded ahead.
            const auto& items = Item::get_Theme_Items(next->theme);
            // With 35 items the first 20 are loaded, with 8 all of them.
            for (std::size_t i = 0; i < items.size() && i < NEXT_THEME_PICTURES; ++i) {
                list.push_back(items[i]->getFilePath());
            }
        }
    }
    return list;
}

void LoadingScene::startLoad() {
    std::vector<std::string> list = mapPictures();
    // The list holds at least the grass and gate pictures, so it is never empty; an empty one
    // would bring no callback.
    layer->begLoadWithVector(list, this, callfunc_selector(LoadingScene::preLoadOver));
}

void LoadingScene::preLoadOver() {
    removeLoadingLayer();
    const MapAfterRound after = MapAfterRound::choose(showNext, returning);
    eng::log("loading: to the map, then %s for level %s", after.operationName(), after.levelId.c_str());
    MapBackGroundScene* map = MapBackGroundScene::scene();
    if (!map) {
        eng::log("loading: the map cannot be built");
        return;
    }
    // The map is given to the director first and only then told what to play.
    eng::Director::getInstance()->replaceScene(map);
    switch (after.operation) {
        case MapAfterRound::PLAIN:
            if (after.littleMap) map->addLittleMap();
            break;
        case MapAfterRound::LITTLE_MAP_SHOW_STAR:
            map->addLittleMap();
            map->littleMapShowStar();
            break;
        case MapAfterRound::SHOW_TRAFFIC: map->showTraffic(after.levelId); break;
        case MapAfterRound::BIG_MAP_SHOW_STAR: map->bigMapShowStar(); break;
        case MapAfterRound::SHOW_CLOSE_HIDE_MISSION:
            // The judged level is locked before the map shows the closing; it is a separate id
            // from the one the map is given.
            if (GuanKa* hidden = GuanKa::getone(after.judgedLevelId)) hidden->lock();
            map->showCloseHideMission(after.levelId);
            break;
        case MapAfterRound::BIG_MAP_SHOW_STAR_NO_NEXT_PANEL: map->bigMapShowStarAndNotShowNextPanel(); break;
    }
}

// ---- into a round ----------------------------------------------------------

void LoadingScene::initFindScene(const std::string& id, bool flag, NormalFind* round) {
    levelId = id;
    findFlag = flag;
    // Takes ownership of `round`; the caller must not touch it afterwards.
    find.reset(round);
    startAfterDelay(callfunc_selector(LoadingScene::startLoadFindScene));
}

std::vector<std::string> LoadingScene::roundEffectPictures(const std::string& id) {
    std::vector<std::string> list;
    // Any stored value but "true" counts as the guide still being due, and then one picture
    // replaces the two bomb and smoke ones.
    if (id == "101" && UserData::sharedUserData()->getAttr_V("isShowAppleGuide") != "true") {
        list.push_back("sbResources/diyiguantexiao/diyiguantexiao.png");
    } else {
        list.push_back("sbResources/atomicBomb/yuanzidan.png");
        list.push_back("sbResources/smoke/yanwutexiao.png");
    }
    list.push_back("sbResources/tgpj/tgpjlz.png");
    list.push_back("sbResources/tgpj/jinbixuanzhuan.png");

    // The result dialogs' girls are chosen now so that their pictures load.
    int passGirls = static_cast<int>(PassEvaluationDialog::getGirlVector().size());
    // Kept in the dialog's static `num`, so the choice made here is still there when the round
    // ends. An empty list of girls gives 0.
    PassEvaluationDialog::num = passGirls > 0 ? T_String::irand(passGirls) : 0;
    // Several girls share a picture: 4 loads the same one as 1, and 2 falls to the default.
    switch (PassEvaluationDialog::num) {
        case 0:
        case 3: list.push_back("sbResources/sisterScissorhands/sisterScissorhands.png"); break;
        case 1:
        case 4: list.push_back("sbResources/sisterSmile/jiejiedese.png"); break;
        default: list.push_back("sbResources/sisterVictort/sisterVictory.png"); break;
    }
    int faultGirls = static_cast<int>(FaultEvaluationDialog::getGirlVector().size());
    FaultEvaluationDialog::num = faultGirls > 0 ? T_String::irand(faultGirls) : 0;
    if (FaultEvaluationDialog::num == 0 || FaultEvaluationDialog::num == 2) {
        list.push_back("sbResources/SisterCry/jiejieku.png");
    } else {
        list.push_back("sbResources/SisterSad/jiejielei.png");
    }
    return list;
}

void LoadingScene::startLoadFindScene() {
    // Must be reset before loading: left true by an earlier round, it would make the first
    // callback skip the model's own pictures.
    g_isLoadOver = false;
    layer->begLoadWithVector(roundEffectPictures(levelId), this,
                             callfunc_selector(LoadingScene::findScenePreloadOver));
}

void LoadingScene::findScenePreloadOver() {
    if (!g_isLoadOver) {
        g_isLoadOver = true;
        std::vector<std::string> second = find ? find->get_preloadimg() : std::vector<std::string>();
        // The layer never calls back for an empty list, so the method calls itself. The flag is
        // already true, so the second call goes straight to the handover.
        if (second.empty()) {
            findScenePreloadOver();
            return;
        }
        // If the layer's time has already run out, this calls back at once, before returning, and
        // the layer may be gone by then.
        layer->begLoadWithVector(second, this, callfunc_selector(LoadingScene::findScenePreloadOver));
        return;
    }
    if (!find) return;  // already handed over
    AudioHelper::stopBgMusic(false);
    removeLoadingLayer();
    FindScene* round = FindScene::create();
    if (!round) {
        eng::log("loading: the round of %s cannot be built", levelId.c_str());
        return;
    }
    // Passes the model to the round scene and leaves `find` empty, which stops a further callback
    // from building a second scene.
    round->initFindScene(levelId, findFlag, find.release());
    eng::Director::getInstance()->replaceScene(round);
}

// ---- into the online battle ------------------------------------------------

void LoadingScene::initNetBattleScene(const std::string& id, NormalFind* round) {
    levelId = id;
    find.reset(round);
    startAfterDelay(callfunc_selector(LoadingScene::startLoadNetBattle));
}

// Loads just the model's pictures, in a single pass. The result dialogs' girls are not chosen on
// this route.
void LoadingScene::startLoadNetBattle() {
    std::vector<std::string> list = find ? find->get_preloadimg() : std::vector<std::string>();
    // Goes on directly, as the layer would stay silent for an empty list.
    if (list.empty()) {
        netBattleLoadOver();
        return;
    }
    layer->begLoadWithVector(list, this, callfunc_selector(LoadingScene::netBattleLoadOver));
}

void LoadingScene::netBattleLoadOver() {
    if (!find) return;  // already handed over
    removeLoadingLayer();
    FindScene* round = FindScene::create();
    if (!round) {
        eng::log("loading: the round of %s cannot be built", levelId.c_str());
        return;
    }
    // The flag is fixed to true here, whereas an ordinary round passes the one given to
    // initFindScene.
    round->initFindScene(levelId, true, find.release());
    eng::Director::getInstance()->replaceScene(round);
}
