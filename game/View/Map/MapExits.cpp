/*
 * Opens the dialogs and boxes that the world map asks for, and returns to the start menu. An
 * opener typically checks its arguments, creates the screen, hands it its data, attaches it to the
 * given parent and returns true; any failed step returns false with nothing attached. Functions
 * that have no screen to open log that fact and return false, or null for the list. The functions
 * share their names with the classes they create, so the leading :: picks the class over the
 * function. No state is kept between calls.
 */
#include "View/Map/MapExits.h"

#include "View/Dialog/AnnouncementBoxes.h"
#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Dialog/DialogExits.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace {

// Returns false so that a caller can pass the result straight on. With "ShakeLayer" and "level 12"
// it logs "map: ShakeLayer (level 12) is not there yet"; without a second text the brackets are
// dropped.
bool notThereYet(const char* what, const std::string& about = std::string()) {
    if (about.empty()) {
        eng::log("map: %s is not there yet", what);
    } else {
        eng::log("map: %s (%s) is not there yet", what, about.c_str());
    }
    return false;
}

// Accepts null because its callers pass the level on unchecked.
std::string levelText(const GuanKa* level) { return level ? "level " + level->id : "no level"; }

}  // namespace

namespace MapExits {

// Under the same parent a dialog at 200 is drawn over an overlay at 100.
constexpr int DIALOG_Z = 200;
constexpr int OVERLAY_Z = 100;

bool TaskMissionDialog(eng::Node* parent, GuanKa* level) {
    if (!parent || !level) return false;
    ::TaskMissionDialog* dialog = ::TaskMissionDialog::create();
    if (!dialog) return false;
    // The level is set before the dialog joins the parent, so it never enters the scene empty.
    dialog->initialize(level);
    parent->addChild(dialog, DIALOG_Z);
    return true;
}

bool TrafficIndexDialog(eng::Node* parent, Theme* theme) {
    if (!parent || !theme) return false;
    ::TrafficIndexDialog* dialog = ::TrafficIndexDialog::create();
    if (!dialog) return false;
    dialog->initialize(theme);
    parent->addChild(dialog, DIALOG_Z);
    return true;
}

bool TrafficGoDialog(eng::Node* parent, Theme* theme) {
    if (!parent || !theme) return false;
    ::TrafficGoDialog* dialog = ::TrafficGoDialog::create();
    if (!dialog) return false;
    dialog->initialize(theme);
    parent->addChild(dialog, DIALOG_Z);
    return true;
}

bool ShakeLayer(eng::Node*, GuanKa* level) { return notThereYet("ShakeLayer", levelText(level)); }
bool CrystalBallLayer(eng::Node*, GuanKa* level) { return notThereYet("CrystalBallLayer", levelText(level)); }
bool KickEggLayer(eng::Node*, GuanKa* level) { return notThereYet("KickEggLayer", levelText(level)); }
bool TakeoffLayer(eng::Node*, GuanKa* level) { return notThereYet("TakeoffLayer", levelText(level)); }
bool NewThemeOpenBox(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc onClose) {
    if (!parent) return false;
    ::NewThemeOpenBox* box = ::NewThemeOpenBox::create();
    if (!box) return false;
    box->initialize(target, onClose);
    // Centred on the window by its middle (a layer is otherwise placed by its corner).
    box->ignoreAnchorPointForPosition(false);
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Half the window, so 400, 240 in an 800 by 480 one. The position is in the parent's
    // coordinates, so the parent must have its origin at the window's corner for the box to be
    // centred.
    box->setPosition(win.width * 0.5f, win.height * 0.5f);
    parent->addChild(box, DIALOG_Z);
    return true;
}

bool FindHiddenMissionBox(eng::Node* parent) {
    if (!parent) return false;
    ::FindHiddenMissionBox* box = ::FindHiddenMissionBox::create();
    if (!box) return false;
    box->initialize();
    parent->addChild(box, DIALOG_Z);
    return true;
}

// True means only that a parent was given and the request was passed on.
bool ShopDialog(eng::Node* parent, bool fromMap) {
    if (!parent) return false;
    DialogExits::openShop(parent, nullptr, nullptr, fromMap);
    return true;
}

bool LifeUpingDialog(eng::Node* parent) {
    if (!parent) return false;
    DialogExits::openLivesDialog(parent, nullptr, nullptr);
    return true;
}

bool AwardLevelUnlock(eng::Node* parent, const std::string& levelId, MapBackGuankaMissions* station, eng::Ref* cell) {
    // An unknown level id stops here, before a dialog is created.
    if (!parent || !GuanKa::getone(levelId)) return false;
    ::AwardLevelUnlock* dialog = ::AwardLevelUnlock::create();
    if (!dialog) return false;
    // The cast yields null for a cell that is not a node, while the test below looks at the cell
    // itself.
    dialog->initialize(levelId, station, dynamic_cast<eng::Node*>(cell));
    if (cell) dialog->setPositionY(0);  // opened from a row of the hidden-level list
    parent->addChild(dialog, OVERLAY_Z);
    return true;
}
bool StoryLayer(eng::Node*, int themeId, bool) { return notThereYet("StoryLayer", "theme " + std::to_string(themeId)); }
bool MapGuideScene(eng::Node*) { return notThereYet("MapGuideScene"); }
bool MapGuideTalkView(eng::Node*, const std::string& levelId) {
    return notThereYet("MapGuideTalkView", "level " + levelId);
}
bool LittleMapLayer(eng::Node*) { return notThereYet("LittleMapLayer"); }
eng::Node* SpecialMissionScrollView(eng::Node*) {
    notThereYet("SpecialMissionScrollView");
    return nullptr;
}
bool StartMenuScene() {
    ::StartMenuScene* menu = ::StartMenuScene::scene();
    if (!menu) {
        notThereYet("StartMenuScene", "the run ends");
        // Without a menu scene to switch to, the director is told to end.
        eng::Director::getInstance()->end();
        return false;
    }
    eng::Director::getInstance()->replaceScene(menu);
    return true;
}

}  // namespace MapExits
