// mapshots OUT_DIR [CONTENT_DIR]: plays the world map's after-round
// sequences headless on a fresh player record each and writes PNGs of them
// into OUT_DIR: the stars after a win and the figure walking on, the fog
// lifting before a new theme, the vehicle leaving a traffic stop, a drag
// across a theme border and the map zoomed in.

#include "MapShots.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "player/UserData.h"

namespace {

void playScenes(shotsupport::MapShots& shots) {
    shots.scene("win", {.at = "104", .stars = 3}, [&](MapBackGroundScene* map) {
        UserData::sharedUserData()->setAtStars("104", 3);
        map->bigMapShowStar();
        shots.after(0.9);
        shots.shot("stars");
        shots.after(0.5);
        shots.shot("walking");
        shots.after(1.0);
        shots.shot("arrived");
    });
    shots.scene("newtheme", {.at = "107"}, [&](MapBackGroundScene* map) {
        map->bigMapShowStar();
        shots.after(1.5);
        shots.shot("fog-moving");
        shots.after(1.2);
        shots.shot("walking");
        shots.after(2.5);
        shots.shot("arrived");
    });
    shots.scene("traffic", {.at = "151"}, [&](MapBackGroundScene* map) {
        shots.shot("stop");
        map->getLayer()->moveToNext();
        shots.after(0.5);
        shots.shot("vehicle");
    });
    shots.scene("drag", {.at = "108"}, [&](MapBackGroundScene*) {
        // From the middle of theme 2 towards theme 1, held over the border.
        eng::HeadlessBackend& b = shots.backend();
        b.touchDown(0, eng::Vec2(200, 240));
        for (int i = 1; i <= 20; ++i) {
            b.touchMove(0, eng::Vec2(200 + 12.0f * static_cast<float>(i), 240));
            b.step(1);
        }
        shots.shot("held");
        b.touchUp(0, eng::Vec2(440, 240));
        shots.after(1.5);
        shots.shot("settled");
    });
    shots.scene("zoom", {.at = "113", .zoom = 1.5f}, [&](MapBackGroundScene*) { shots.shot("one-and-a-half"); });
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kAbout =
        "Plays the world map's after-round sequences (stars, fog, traffic, a drag, a zoom) headless and writes PNGs "
        "of them into OUT_DIR.";
    return shotsupport::runMapShots("mapshots", kAbout, argc, argv, playScenes);
}
