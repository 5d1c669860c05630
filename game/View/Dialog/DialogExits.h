#pragma once
// Where the dialogs lead when they leave the round. The round and the map are
// reached through the loading screen. The world map and the lives dialog are
// separate screens; until one exists its exit ends the run cleanly with a log
// line saying so, so a round started straight from the command line finishes
// instead of hanging.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}

struct MapAfterRound;

namespace DialogExits {

// Back to the world map through the loading screen.
void toMap(bool showNextLevel, bool afterWin);
// A fresh round of the same level, through the loading screen.
void playAgain(const std::string& levelId);
// The lives dialog over `parent`, calling back when it closes.
void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback);
// Straight to the world map (after the lives dialog).
void toMapDirectly();
// The rebuilt world map at the end of the loading screen, with what it is to
// show after the round.
void toMapAfterRound(const MapAfterRound& after);
// The world map's remembered zoom back to 1.0 (after a data reset).
void resetMapScale();

}  // namespace DialogExits
