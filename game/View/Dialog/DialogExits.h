#pragma once
// Where the dialogs lead: the round and the map through the loading screen,
// the lives dialog and the shop over their parent, the map straight away.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class NormalFind;

namespace DialogExits {

// Back to the world map through the loading screen.
void toMap(bool showNextLevel, bool afterWin);
// A fresh round of the same level, through the loading screen.
void playAgain(const std::string& levelId);
// Into the round of `levelId` with the round model already built (the entry
// dialogs' OK), through the loading screen, which takes the model over.
void startRound(const std::string& levelId, NormalFind* round);
// The lives dialog over `parent` (z-order 100), calling back when it closes.
void openLivesDialog(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback);
// The shop over `parent` (z-order 100), calling back when it closes; the
// title bar says gold is short unless `hideTitle`.
void openShop(eng::Node* parent, eng::Ref* target, eng::SEL_CallFunc callback, bool hideTitle);
// Straight to the world map (after the lives dialog).
void toMapDirectly();

}  // namespace DialogExits
