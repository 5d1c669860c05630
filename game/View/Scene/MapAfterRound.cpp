/*
 * Turns the end of a round into a single value that tells the map what to play: choose picks the
 * operation from two flags and the selected level, and operationName gives its log text. The
 * selected level id is shared state in Config, and choose may rewrite it.
 */
#include "View/Scene/MapAfterRound.h"

#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "player/UserData.h"

namespace {
bool onBigMap(const GuanKa* level) {
    // A missing level or an unknown theme counts as not on the big map, so callers need no null
    // check.
    const Theme* theme = level ? Theme::getone(level->theme) : nullptr;
    return theme && theme->is_inbigmap();
}
}  // namespace

MapAfterRound MapAfterRound::choose(bool showNext, bool returning) {
    MapAfterRound after;
    GuanKa* level = GuanKa::getone(Config::selectedGuankaId);
    // A traffic stop is judged by the station after it, and the map starts
    // again from where the player stands.
    if (level && level->is_traffic()) {
        level = GuanKa::getone(level->nextid);
        // Reset before levelId is copied below, so levelId is the player's own level while
        // judgedLevelId is the station after the stop. If that station is missing, judgedLevelId
        // stays empty.
        Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
    }
    after.littleMap = onBigMap(level);
    after.levelId = Config::selectedGuankaId;
    if (level) after.judgedLevelId = level->id;

    if (!returning) {
        after.operation = PLAIN;
    } else if (showNext) {
        if (after.littleMap) {
            after.operation = LITTLE_MAP_SHOW_STAR;
        } else if (level && level->is_traffic()) {
            after.operation = SHOW_TRAFFIC;
        } else {
            after.operation = BIG_MAP_SHOW_STAR;
        }
    } else if (level && level->is_hidden()) {
        after.operation = SHOW_CLOSE_HIDE_MISSION;
    } else {
        after.operation = BIG_MAP_SHOW_STAR_NO_NEXT_PANEL;
    }
    return after;
}

const char* MapAfterRound::operationName() const {
    switch (operation) {
        case PLAIN: return littleMap ? "addLittleMap" : "plain map";
        case LITTLE_MAP_SHOW_STAR: return "littleMapShowStar";
        case SHOW_TRAFFIC: return "showTraffic";
        case BIG_MAP_SHOW_STAR: return "bigMapShowStar";
        case SHOW_CLOSE_HIDE_MISSION: return "showCloseHideMission";
        case BIG_MAP_SHOW_STAR_NO_NEXT_PANEL: return "bigMapShowStarAndNotShowNextPanel";
    }
    return "?";
}
