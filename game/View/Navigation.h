#pragma once
// Every change of scene, and every screen or dialog a screen opens that is
// built in another folder, goes through here: a screen includes this and
// never another screen's header, so the screens form a star around this
// module instead of a ring through each other.
//
// The openers take what the real call needs and return whether the screen
// was opened (false for a missing parent, level or theme); the caller then
// carries on as the screen would have let it when it closed.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class GuanKa;
class Theme;
class MapBackGuankaMissions;
class NormalFind;

namespace Navigation {

// ---- scene changes -----------------------------------------------------------

// Back to the world map through the loading screen; the flags pick what the
// map plays when it appears.
void toMap(bool showNextLevel, bool afterWin);
// Straight to the world map (after the lives dialog, after the intro).
void toMapDirectly();
// A fresh round of the same level, through the loading screen.
void playAgain(const std::string& levelId);
// Into the round of `levelId` with the round model already built (the entry
// dialogs' OK), through the loading screen, which takes the model over.
void startRound(const std::string& levelId, NormalFind* round);
// Into the online battle on `round`, through the loading screen, which takes
// the model over.
void startBattle(const std::string& levelId, NormalFind* round);
// Back to the start menu; the run ends when the menu cannot be built.
void toStartMenu();
// The start menu fading in from white, after the logo.
void fadeToStartMenu();
// The intro scene, which loads the map's pictures, plays the intro video
// for a new player and goes on to the map.
void toIntro();

// ---- dialogs and overlays ------------------------------------------------------

// The lives dialog over `parent` (z-order 100), calling back when it closes.
void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback);
// The shop over `parent` (z-order 100), calling back when it closes; the
// title bar says gold is short unless `hideTitle`.
void openShop(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback, bool hideTitle);

// The entry dialog of an ordinary level, added to `parent` at z 200.
bool TaskMissionDialog(eng::Node* parent, GuanKa* level);
// The traffic dialogs, initialised with the level's theme, at z 200.
bool TrafficIndexDialog(eng::Node* parent, Theme* theme);
bool TrafficGoDialog(eng::Node* parent, Theme* theme);
// The four reward mini-games of a gift level, at z 200.
bool ShakeLayer(eng::Node* parent, GuanKa* level);
bool CrystalBallLayer(eng::Node* parent, GuanKa* level);
bool KickEggLayer(eng::Node* parent, GuanKa* level);
bool TakeoffLayer(eng::Node* parent, GuanKa* level);
// The box that greets a newly reached theme; `onClose` runs when it closes.
bool NewThemeOpenBox(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc onClose);
// The box that tells of a hidden level found.
bool FindHiddenMissionBox(eng::Node* parent);
// The shop and the lives dialog from the map, at z 100.
bool ShopDialog(eng::Node* parent, bool fromMap);
bool LifeUpingDialog(eng::Node* parent);
// The unlock dialog of a hidden or gift station (station may be null), at z 100.
bool AwardLevelUnlock(eng::Node* parent, const std::string& levelId, MapBackGuankaMissions* station, eng::Ref* cell);
// The story pages of a theme, at z 1000.
bool StoryLayer(eng::Node* parent, int themeId, bool thenEnterLevel);
// The first-visit guide over the map scene.
bool MapGuideScene(eng::Node* parent);
// A guide talk over the map layer when the figure reaches a level.
bool MapGuideTalkView(eng::Node* parent, const std::string& levelId);
// The little map of a big-map theme, at z 5, tag 10.
bool LittleMapLayer(eng::Node* parent);
// The hidden-level list under `holder`; null when it cannot be built.
eng::Node* SpecialMissionScrollView(eng::Node* holder);

}  // namespace Navigation
