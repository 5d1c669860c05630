#pragma once
// What the world map does once it is rebuilt after a round, chosen from the
// result dialog's two flags and the level just played.

#include <string>

struct MapAfterRound {
    enum Operation {
        // A lost round left: the plain map (with the little map open on a
        // big-map theme).
        PLAIN,
        // A won level left through "next" on a big-map theme: the little map
        // opens and shows the new stars.
        LITTLE_MAP_SHOW_STAR,
        // "Next" after a traffic level: the traffic stop's sequence.
        SHOW_TRAFFIC,
        // "Next" elsewhere: the stars, the walk and the next entry dialog.
        BIG_MAP_SHOW_STAR,
        // A won hidden level: the level locks again and its door closes.
        SHOW_CLOSE_HIDE_MISSION,
        // A dialog closed without asking for the next level: the stars only.
        BIG_MAP_SHOW_STAR_NO_NEXT_PANEL,
    };

    Operation operation = PLAIN;
    bool littleMap = false;  // the level's theme lies on the big map
    std::string levelId;     // the selected level, which the operation is about
    std::string judgedLevelId;  // the level the choice was made on (after a traffic stop, the next one)

    // Decides from the dialog's flags (`showNext`: the next-level button of
    // a won level that is not hidden; `returning`: the round was won or the
    // game-over dialog closed). The selected level is read, and reset to the
    // player's current level after a traffic level.
    static MapAfterRound choose(bool showNext, bool returning);
    // The map operation's name, for the log.
    const char* operationName() const;
};
