// littlemapshots OUT_DIR [CONTENT_DIR]: plays the world map's overlays
// headless, each on a fresh player record, and writes PNGs of them into
// OUT_DIR: the first visit's book page, a guide talk, two story pages, the
// little map of theme 6 (a win and the walk, a gift station, the last
// station's hand-over) and the hidden-level list with the dialog it opens.

#include <string>

#include "MapShots.h"
#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Map/LittleMapBackLayer.h"
#include "View/Map/LittleMapLayer.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Navigation.h"
#include "View/Map/SpecialMissionScrollView.h"
#include "engine/core/Sprite.h"

namespace {

// On a first visit the guide's book page comes up at once: the map settles
// half a second, not the usual one, so that the first shot has the page
// alone, before the guide's hand appears on it.
shotsupport::RecordStart firstVisitAt(const std::string& at) {
    return {.at = at, .firstVisit = true, .settle = 0.5};
}

LittleMapLayer* littleMapOf(MapBackGroundScene* map) {
    return dynamic_cast<LittleMapLayer*>(map->getChildByTag(MapBackGroundScene::LITTLE_MAP_TAG));
}

void playScenes(shotsupport::MapShots& shots) {
    shots.scene("firstvisit", firstVisitAt("101"), [&](MapBackGroundScene*) {
        shots.shot("book-page");
        shots.after(1.0);
        shots.shot("hand");
        shots.tap(150, 240);
        shots.after(0.6);
        shots.shot("page-turning");
        shots.after(3.5);
        shots.shot("zoom-on-101");
    });
    shots.scene("talk", {.at = "102"}, [&](MapBackGroundScene* map) {
        Navigation::MapGuideTalkView(map->getLayer(), "102");
        shots.after(0.2);
        shots.shot("first-line");
        shots.tap(400, 240);
        shots.after(0.2);
        shots.shot("last-line");
    });
    for (int theme : {1, 2}) {
        const std::string at = theme == 1 ? "101" : "108";
        shots.scene("story" + std::to_string(theme), {.at = at}, [&](MapBackGroundScene* map) {
            Navigation::StoryLayer(map, theme, true);
            shots.after(0.5);
            shots.shot("appearing");
            shots.after(1.0);
            shots.shot("hourglass");
            shots.after(1.5);
            shots.shot("hourglass-done");
            shots.tap(400, 240);
            shots.after(0.5);
            shots.shot("closing");
        });
    }
    shots.scene("littlemap", {.at = "175"}, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("open");
        map->littleMapShowStar();
        shots.after(0.9);
        shots.shot("stars");
        shots.after(2.6);
        shots.shot("walking");
        shots.after(5.0);
        shots.shot("dialog");
    });
    shots.scene("gift", {.at = "181"}, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("station");
        if (LittleMapLayer* little = littleMapOf(map))
            shots.tapOn(little->getBackLayer()->getStation("181")->getIcon());
        shots.after(1.0);
        shots.shot("reward-game");
    });
    shots.scene("laststation", {.at = "200"}, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("band-end");
        map->littleMapShowStar();
        shots.after(0.1);
        shots.shot("handed-over");
        shots.after(2.0);
        shots.shot("world-map");
    });
    shots.scene("hiddenlist", {.at = "127"}, [&](MapBackGroundScene* map) {
        map->getLayer()->getTitleNode()->keyCallBack(nullptr);
        shots.after(0.15);
        shots.shot("sliding-in");
        shots.after(1.0);
        shots.shot("rows");
        auto* list = dynamic_cast<SpecialMissionScrollView*>(map->getLayer()->getSpecialMissionList());
        if (list && list->cellForRow(0)) shots.tapOn(list->cellForRow(0)->getChildByTag(SpecialMissionScrollView::ICON_TAG));
        shots.after(1.0);
        // Until the map's unlock exit is wired the dialog is opened here as the scene would.
        if (!map->getChildByTag(11)) {
            AwardLevelUnlock* dialog = AwardLevelUnlock::create();
            if (dialog) {
                dialog->initialize("126", map->getLayer()->getMissionById("126"), nullptr);
                map->addChild(dialog, MapBackGroundScene::OVERLAY_Z);
            }
        }
        shots.after(1.0);
        shots.shot("unlock-dialog");
    });
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kAbout =
        "Plays the world map's overlays (first-visit guide, guide talk, story pages, little map, hidden-level list) "
        "headless and writes PNGs of them into OUT_DIR.";
    return shotsupport::runMapShots("littlemapshots", kAbout, argc, argv, playScenes);
}
