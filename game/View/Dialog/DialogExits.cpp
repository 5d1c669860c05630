#include "View/Dialog/DialogExits.h"

#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/FindCore/FindScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

void endRun(const char* where) {
    eng::log("dialog exit: %s is not part of this build; the run ends here", where);
    eng::Director::getInstance()->end();
}

}  // namespace

namespace DialogExits {

void toMap(bool showNextLevel, bool afterWin) {
    eng::log("dialog exit: to the map (show next level %d, after a win %d)", showNextLevel ? 1 : 0, afterWin ? 1 : 0);
    endRun("the world map");
}

void playAgain(const std::string& levelId) {
    // Straight into the round until the loading screen stands between.
    if (FindScene* round = FindScene::sceneForLevel(levelId)) {
        eng::Director::getInstance()->replaceScene(round);
        return;
    }
    eng::log("dialog exit: level %s cannot be played again", levelId.c_str());
    endRun("the world map");
}

void startRound(const std::string& levelId, NormalFind* round) {
    // Straight into the round until the loading screen stands between.
    FindScene* scene = FindScene::create();
    scene->initFindScene(levelId, false, round);
    eng::Director::getInstance()->replaceScene(scene);
}

void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback) {
    LifeUpingDialog* dialog = LifeUpingDialog::create();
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

void toMapDirectly() { endRun("the world map"); }

// The app must not quit on its own after the logo: without a start menu the
// white screen stays until the player closes the window.
void toStartMenu() { eng::log("dialog exit: the start menu is not part of this build"); }

}  // namespace DialogExits
