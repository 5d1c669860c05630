#include "View/Map/MapExits.h"

#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

bool notThereYet(const char* what, const std::string& about = std::string()) {
    if (about.empty()) {
        eng::log("map: %s is not there yet", what);
    } else {
        eng::log("map: %s (%s) is not there yet", what, about.c_str());
    }
    return false;
}

std::string levelText(const GuanKa* level) { return level ? "level " + level->id : "no level"; }
std::string themeText(const Theme* theme) { return theme ? "theme " + theme->id : "no theme"; }

}  // namespace

namespace MapExits {

bool TaskMissionDialog(eng::Node*, GuanKa* level) { return notThereYet("TaskMissionDialog", levelText(level)); }
bool TrafficIndexDialog(eng::Node*, Theme* theme) { return notThereYet("TrafficIndexDialog", themeText(theme)); }
bool TrafficGoDialog(eng::Node*, Theme* theme) { return notThereYet("TrafficGoDialog", themeText(theme)); }
bool ShakeLayer(eng::Node*, GuanKa* level) { return notThereYet("ShakeLayer", levelText(level)); }
bool CrystalBallLayer(eng::Node*, GuanKa* level) { return notThereYet("CrystalBallLayer", levelText(level)); }
bool KickEggLayer(eng::Node*, GuanKa* level) { return notThereYet("KickEggLayer", levelText(level)); }
bool TakeoffLayer(eng::Node*, GuanKa* level) { return notThereYet("TakeoffLayer", levelText(level)); }
bool NewThemeOpenBox(eng::Node*, eng::Ref*, eng::SEL_CallFunc) { return notThereYet("NewThemeOpenBox"); }
bool FindHiddenMissionBox(eng::Node*) { return notThereYet("FindHiddenMissionBox"); }
bool ShopDialog(eng::Node*, bool) { return notThereYet("ShopDialog"); }
bool LifeUpingDialog(eng::Node*) { return notThereYet("LifeUpingDialog"); }
bool AwardLevelUnlock(eng::Node*, const std::string& levelId, MapBackGuankaMissions*, eng::Ref*) {
    return notThereYet("AwardLevelUnlock", "level " + levelId);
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
    notThereYet("StartMenuScene", "the run ends");
    eng::Director::getInstance()->end();
    return false;
}

}  // namespace MapExits
