#pragma once
// Where the world map hands over to screens and dialogs that are built
// elsewhere. Each function stands for one class and takes what the real
// call needs; it returns whether the screen was opened. A class that is not
// part of the build yet (the mini-games, stories, guide, little map, hidden-
// level list) is logged as not there yet and the function
// returns false; the map then carries on as the screen would have let it
// when it closed (so nothing is left holding the map's touches).

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class GuanKa;
class Theme;
class MapBackGuankaMissions;

namespace MapExits {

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
// The shop and the lives dialog, at z 100.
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
// The hidden-level list under `holder`; null while it is not there.
eng::Node* SpecialMissionScrollView(eng::Node* holder);
// Back to the start menu.
bool StartMenuScene();

}  // namespace MapExits
