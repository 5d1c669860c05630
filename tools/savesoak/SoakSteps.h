#pragma once
// The steps of play the soak writes: finds, round set-ups, purchases and
// passes, through the game's own player record. Step k depends only on k and
// the record as it stands, so the checker can play the same step to learn
// what a step in flight would have written.

#include <map>
#include <string>

namespace soak {

// The settings key holding the number of the last step written; it is
// written in the same commit as the step.
extern const char* const STEP_KEY;

// Steps k with k % 10 == PURCHASE_STEP buy a gold pack the host confirms.
constexpr int PURCHASE_STEP = 6;
// How many of the steps 1..k are purchases.
int purchasesUpTo(int k);

// Plays step k on the record in the open settings store.
void playStep(int k);

// Every key and value of the open settings store.
std::map<std::string, std::string> everyValue();

}  // namespace soak
