#include "View/Map/MapExits.h"

#include <vector>

#include "View/Map/LittleMapLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapGuideScene.h"
#include "View/Map/MapGuideTalkView.h"
#include "View/Map/SpecialMissionScrollView.h"
#include "View/Map/StoryLayer.h"

#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/core/Geometry.h"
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

// Over the map layer, under the little map.
constexpr int GUIDE_Z = 1;
// Over the map layer's stations and top bar, under its dialogs.
constexpr int TALK_Z = 150;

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
    parent->addChild(guide, GUIDE_Z);
    return true;
}
bool MapGuideTalkView(eng::Node* parent, const std::string& levelId) {
    const std::vector<GuidWords::Line> words = GuidWords::getWords(levelId);
    ::MapGuideTalkView* talk = parent && !words.empty() ? ::MapGuideTalkView::create() : nullptr;
    if (!talk) return false;
    talk->setAnchorPoint(eng::Vec2(0, 0));
    talk->setPosition(0, 0);
    parent->addChild(talk, TALK_Z);
    talk->initliaze(words);
    eng::log("map: MapGuideTalkView (level %s) opened", levelId.c_str());
    return true;
}
bool LittleMapLayer(eng::Node* parent) {
    ::LittleMapLayer* little = parent ? ::LittleMapLayer::create() : nullptr;
    if (!little) return false;
    parent->addChild(little, MapBackGroundScene::LITTLE_MAP_Z, MapBackGroundScene::LITTLE_MAP_TAG);
    return true;
}
eng::Node* SpecialMissionScrollView(eng::Node* holder) {
    ::SpecialMissionScrollView* list = holder ? ::SpecialMissionScrollView::create() : nullptr;
    if (!list) return nullptr;
    list->initialize();
    holder->addChild(list);
    return list;
}
bool StartMenuScene() {
    notThereYet("StartMenuScene", "the run ends");
    eng::Director::getInstance()->end();
    return false;
}

}  // namespace MapExits
