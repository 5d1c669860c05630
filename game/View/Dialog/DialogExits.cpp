/*
 * Carries out the moves out of a dialog in two ways. Scene changes build the next scene, usually a
 * loading screen told what to load, and replace the running one. The lives dialog and the shop are
 * instead laid over a parent node, which stays in place and gets control back through the
 * callback.
 */
#include "View/Dialog/DialogExits.h"

#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Scene/LoadingScene.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "round/NormalFind.h"

namespace DialogExits {

void toMap(bool showNextLevel, bool afterWin) {
    LoadingScene* loading = LoadingScene::create();
    loading->initMapScene(showNextLevel, afterWin);
    eng::Director::getInstance()->replaceScene(loading);
}

void playAgain(const std::string& levelId) {
    GuanKa* level = GuanKa::getone(levelId);
    // An unknown level leads to the map, so the player is not left on a finished round.
    if (!level) {
        eng::log("dialog exit: level %s cannot be played again", levelId.c_str());
        toMap(false, false);
        return;
    }
    Item::merge_Item(level->theme);
    startRound(levelId, new NormalFind(level, eng::Director::getInstance()->getWinSize().width));
}

void startRound(const std::string& levelId, NormalFind* round) {
    LoadingScene* loading = LoadingScene::create();
    // The loading screen must have its round before it replaces the running scene; toMap() keeps
    // the same order.
    loading->initFindScene(levelId, false, round);
    eng::Director::getInstance()->replaceScene(loading);
}

void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback) {
    LifeUpingDialog* dialog = LifeUpingDialog::create();
    // Without a parent or a dialog nothing opens and the callback is not called, so a caller must
    // not wait for it. openShop() does the same.
    if (!parent || !dialog) return;
    dialog->initialize(target, callback);
    parent->addChild(dialog, 100);
}

void openShop(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback, bool hideTitle) {
    ShopDialog* shop = ShopDialog::create();
    if (!parent || !shop) return;
    shop->initialize(target, callback, hideTitle);
    parent->addChild(shop, 100);
}

void toMapDirectly() { eng::Director::getInstance()->replaceScene(MapBackGroundScene::scene()); }

}  // namespace DialogExits
