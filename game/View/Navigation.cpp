/*
 * Builds the next scene or dialog and puts it on the director or under a parent node. The scene
 * changes into a level or back to the map mostly pass through a LoadingScene: it is created, told
 * where it leads, and then made the running scene, while a NormalFind model travels along as a raw
 * pointer with its ownership. The openers check their arguments, create the node, fill it in and
 * add it at a z-order fixed here or by the map scene. Two constants keep siblings in order, and a
 * failed creation leaves the screen as it was, except for the start menu, whose failure ends the
 * run.
 */
#include "View/Navigation.h"

#include <vector>

#include "View/Dialog/AnnouncementBoxes.h"
#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/Map/LittleMapLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/MapGuideScene.h"
#include "View/Map/MapGuideTalkView.h"
#include "View/Map/SpecialMissionScrollView.h"
#include "View/Map/StoryLayer.h"
#include "View/MiniGame/RewardGames.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "View/Scene/VideoScene.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Transition.h"
#include "round/NormalFind.h"

namespace {

// A gift station's reward game: its prize is drawn from the selected level.
bool startGame(RewardGameKind kind, eng::Node* parent, GuanKa* level) {
    if (!parent) return false;
    // Written before the game starts, because the prize is drawn from this selection. A null level
    // leaves the earlier selection in force and the game still starts.
    if (level) Config::selectedGuankaId = level->id;
    return startRewardGame(kind, parent, level) != nullptr;
}

// A null scene is ignored, so the scene now running simply goes on.
void replaceWith(eng::Scene* next) {
    if (next) eng::Director::getInstance()->replaceScene(next);
}

// Z-orders are compared only among children of the same parent: there, a dialog at 200 covers a
// shop at 100, and a guide talk at 150 lies between the two.
constexpr int DIALOG_Z = 200;
constexpr int OVERLAY_Z = 100;
// Over the map layer, under the little map.
constexpr int GUIDE_Z = 1;
// Over the map layer's stations and top bar, under its dialogs.
constexpr int TALK_Z = 150;

}  // namespace

namespace Navigation {

// ---- scene changes -----------------------------------------------------------

void toMap(bool showNextLevel, bool afterWin) {
    LoadingScene* loading = LoadingScene::create();
    if (!loading) return;
    // Only stores the flags and queues the load. The work begins after a delay, once the scene has
    // been handed to the director below.
    loading->initMapScene(showNextLevel, afterWin);
    replaceWith(loading);
}

void toMapDirectly() { replaceWith(MapBackGroundScene::scene()); }

void playAgain(const std::string& levelId) {
    // An id with no level behind it leads to the map with both flags off, so the player is not
    // left on a finished round.
    GuanKa* level = GuanKa::getone(levelId);
    if (!level) {
        eng::log("navigation: level %s cannot be played again", levelId.c_str());
        toMap(false, false);
        return;
    }
    Item::merge_Item(level->theme);
    // The new model belongs to startRound from here on, which either passes it to the loading
    // scene or deletes it.
    startRound(levelId, new NormalFind(level, eng::Director::getInstance()->getWinSize().width));
}

void startRound(const std::string& levelId, NormalFind* round) {
    LoadingScene* loading = LoadingScene::create();
    if (!loading) {
        // The model has no other owner at this point, so it would leak if the loading scene could
        // not be built.
        delete round;
        return;
    }
    // The loading scene owns the model after this call; `round` must not be used or deleted here
    // any more.
    loading->initFindScene(levelId, false, round);
    replaceWith(loading);
}

// Owns `round` just as startRound does. The difference lies in the route: the battle loads the
// model's own pictures in one pass, without the effect pictures an ordinary round loads first.
void startBattle(const std::string& levelId, NormalFind* round) {
    LoadingScene* loading = LoadingScene::create();
    if (!loading) {
        delete round;
        return;
    }
    loading->initNetBattleScene(levelId, round);
    replaceWith(loading);
}

void toStartMenu() {
    ::StartMenuScene* menu = ::StartMenuScene::scene();
    if (!menu) {
        eng::log("navigation: the start menu cannot be built; the run ends");
        // Other scene changes keep the current scene when the next one fails; here there is no
        // menu to fall back on, so the director is stopped.
        eng::Director::getInstance()->end();
        return;
    }
    replaceWith(menu);
}

void fadeToStartMenu() {
    ::StartMenuScene* menu = ::StartMenuScene::scene();
    if (!menu) {
        eng::log("navigation: the start menu cannot be built; the run ends");
        eng::Director::getInstance()->end();
        return;
    }
    // The transition is itself the scene handed to the director; it wraps the menu and fades for
    // half a second through white.
    replaceWith(eng::TransitionFade::create(0.5f, menu, eng::Color3B(255, 255, 255)));
}

void toIntro() {
    VideoScene* intro = VideoScene::scene();
    if (!intro) return;
    intro->begingLoading();
    replaceWith(intro);
}

// ---- dialogs and overlays ------------------------------------------------------

void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback) {
    ::LifeUpingDialog* dialog = ::LifeUpingDialog::create();
    if (!parent || !dialog) return;
    // Both `target` and `callback` may be null, as when the map opens the dialog through
    // LifeUpingDialog below.
    dialog->initialize(target, callback);
    parent->addChild(dialog, OVERLAY_Z);
}

void openShop(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback, bool hideTitle) {
    ::ShopDialog* shop = ::ShopDialog::create();
    if (!parent || !shop) return;
    shop->initialize(target, callback, hideTitle);
    parent->addChild(shop, OVERLAY_Z);
}

// Inside this namespace the bare name means this function and hides the dialog class, so the class
// has to be written with a leading `::`. The same holds for the other openers named after their
// class.
bool TaskMissionDialog(eng::Node* parent, GuanKa* level) {
    if (!parent || !level) return false;
    ::TaskMissionDialog* dialog = ::TaskMissionDialog::create();
    if (!dialog) return false;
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

// The four games differ only in the kind passed on; false means a missing parent or a game that
// could not be started.
bool ShakeLayer(eng::Node* parent, GuanKa* level) { return startGame(RewardGameKind::Shake, parent, level); }
bool CrystalBallLayer(eng::Node* parent, GuanKa* level) { return startGame(RewardGameKind::CrystalBall, parent, level); }
bool KickEggLayer(eng::Node* parent, GuanKa* level) { return startGame(RewardGameKind::GoldenEgg, parent, level); }
bool TakeoffLayer(eng::Node* parent, GuanKa* level) { return startGame(RewardGameKind::ScratchCard, parent, level); }
bool NewThemeOpenBox(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc onClose) {
    if (!parent) return false;
    ::NewThemeOpenBox* box = ::NewThemeOpenBox::create();
    if (!box) return false;
    box->initialize(target, onClose);
    // Centred on the window by its middle (a layer is otherwise placed by its corner).
    box->ignoreAnchorPointForPosition(false);
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // In a window of 1136 by 640 the middle of the box lands on (568, 320).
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

bool ShopDialog(eng::Node* parent, bool fromMap) {
    if (!parent) return false;
    // No callback is wanted from the map. `fromMap` serves as `hideTitle`, so a shop opened there
    // does not claim that gold is short.
    openShop(parent, nullptr, nullptr, fromMap);
    return true;
}

bool LifeUpingDialog(eng::Node* parent) {
    if (!parent) return false;
    openLivesDialog(parent, nullptr, nullptr);
    return true;
}

bool AwardLevelUnlock(eng::Node* parent, const std::string& levelId, MapBackGuankaMissions* station, eng::Ref* cell) {
    // The level is looked up before anything is created, so an unknown id costs nothing and
    // returns false.
    if (!parent || !GuanKa::getone(levelId)) return false;
    ::AwardLevelUnlock* dialog = ::AwardLevelUnlock::create();
    if (!dialog) return false;
    // The row arrives as a plain Ref; the cast yields null when there is no row or when it is not
    // a node.
    dialog->initialize(levelId, station, dynamic_cast<eng::Node*>(cell));
    // Set after initialize, so this height is the one that holds.
    if (cell) dialog->setPositionY(0);  // opened from a row of the hidden-level list
    parent->addChild(dialog, OVERLAY_Z);
    return true;
}
bool StoryLayer(eng::Node* parent, int themeId, bool thenEnterLevel) {
    ::StoryLayer* story = parent ? ::StoryLayer::create() : nullptr;
    if (!story) return false;
    story->initStory(themeId, thenEnterLevel);
    parent->addChild(story, MapBackGroundScene::STORY_Z);
    eng::log("map: StoryLayer (theme %d) opened", themeId);
    return true;
}
bool MapGuideScene(eng::Node* parent) {
    ::MapGuideScene* guide = parent ? ::MapGuideScene::create() : nullptr;
    if (!guide) return false;
    // Both this guide at z 1 and the little map go under the map scene, where the little map's z
    // of 5 keeps it on top.
    parent->addChild(guide, GUIDE_Z);
    return true;
}
bool MapGuideTalkView(eng::Node* parent, const std::string& levelId) {
    // Fetched first because a level without guide words opens no talk: the empty list takes the
    // same false return as a null parent.
    const std::vector<GuidWords::Line> words = GuidWords::getWords(levelId);
    ::MapGuideTalkView* talk = parent && !words.empty() ? ::MapGuideTalkView::create() : nullptr;
    if (!talk) return false;
    talk->setAnchorPoint(eng::Vec2(0, 0));
    talk->setPosition(0, 0);
    parent->addChild(talk, TALK_Z);
    // Filled in only after it has joined the parent, the reverse of the dialogs above, which are
    // initialised first.
    talk->initliaze(words);
    eng::log("map: MapGuideTalkView (level %s) opened", levelId.c_str());
    return true;
}
bool LittleMapLayer(eng::Node* parent) {
    ::LittleMapLayer* little = parent ? ::LittleMapLayer::create() : nullptr;
    if (!little) return false;
    // The tag lets the little map be found again among the parent's children.
    parent->addChild(little, MapBackGroundScene::LITTLE_MAP_Z, MapBackGroundScene::LITTLE_MAP_TAG);
    return true;
}
// Returns the list itself instead of a bool so that the caller can keep working with it; it stays
// a child of `holder`.
eng::Node* SpecialMissionScrollView(eng::Node* holder) {
    ::SpecialMissionScrollView* list = holder ? ::SpecialMissionScrollView::create() : nullptr;
    if (!list) return nullptr;
    list->initialize();
    holder->addChild(list);
    return list;
}

}  // namespace Navigation
