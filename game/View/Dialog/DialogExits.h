#pragma once
// Where the dialogs lead: the round, the lives dialog, the shop, the map and
// the start menu. The map, the loading screen and the start menu are
// separate screens; until a screen exists its exit ends the run cleanly with
// a log line saying so, so a round started straight from the command line
// finishes instead of hanging.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class NormalFind;

namespace DialogExits {

// Back to the world map through the loading screen.
void toMap(bool showNextLevel, bool afterWin);
// A fresh round of the same level.
void playAgain(const std::string& levelId);
// Into the round of `levelId` with the round model already built (the entry
// dialogs' OK); the round screen takes the model over.
void startRound(const std::string& levelId, NormalFind* round);
// The lives dialog over `parent` (z-order 100), calling back when it closes.
void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback);
// The shop over `parent` (z-order 100), calling back when it closes; the
// title bar says gold is short unless `hideTitle`.
void openShop(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback, bool hideTitle);
// Straight to the world map (after the lives dialog).
void toMapDirectly();
// The start menu, after the logo (white fade of 0.5 s); without one the
// logo's white screen stays.
void toStartMenu();

}  // namespace DialogExits
