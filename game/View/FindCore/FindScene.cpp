/*
 * Puts a round on screen by adding one controller layer as the scene's child, either the battle's
 * or the normal one. A round started by level id first makes that level and its theme the selected
 * ones and merges the theme's items, then builds the model and hands it to the scene. Only the
 * normal round reports its start to the analytics.
 */
#include "View/FindCore/FindScene.h"

#include "View/Battle/NetBattleLayer.h"
#include "View/FindCore/FindLayer.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "round/NormalFind.h"

FindScene* FindScene::create() {
    return eng::createChecked<FindScene>();
}

FindScene::FindScene() { setSomeSceneStartTimeAndSceneName(BiTexts::sceneFind()); }

// The children go first so that their textures are no longer held when the cache drops the unused
// ones; the base class would remove them only after this body.
FindScene::~FindScene() {
    removeAllChildren();
    eng::TextureCache::getInstance().removeUnusedTextures();
}

void FindScene::initFindScene(const std::string& levelId, bool battle, NormalFind* round) {
    if (battle) {
        // The online battle plays the same board with a screen of its own.
        NetBattleLayer* layer = NetBattleLayer::create(round);
        if (!layer) {
            eng::log("find scene: the battle on level %s could not be built", levelId.c_str());
            return;
        }
        addChild(layer);
        return;
    }
    FindLayer* layer = FindLayer::create(levelId, round);
    if (!layer) {
        eng::log("find scene: level %s could not be built", levelId.c_str());
        return;
    }
    addChild(layer);
    GuanKa* level = GuanKa::getone(levelId);
    // Sent only once the layer is in place, so a round that could not be built is not reported. An
    // unknown level sends an empty index.
    sendBiData(BiTexts::startGuanka(levelId, level ? level->indexNumber : std::string()));
}

FindScene* FindScene::sceneForLevel(const std::string& levelId) {
    GuanKa* level = GuanKa::getone(levelId);
    // Returns before the selection is touched, so an unknown id leaves the previously selected
    // level and theme as they were.
    if (!level) return nullptr;
    Config::selectedGuankaId = levelId;
    Config::selectedThemeId = level->theme;
    Item::merge_Item(level->theme);
    auto* round = new NormalFind(level, eng::Director::getInstance()->getWinSize().width);
    FindScene* scene = create();
    scene->initFindScene(levelId, false, round);
    return scene;
}
