#pragma once
// What the pass and fail dialogs share: the analytics texts, the one-time
// flags of the first levels, the girls and where they stand.

#include <string>
#include <vector>

class GuanKa;

namespace ResultDialogParts {

constexpr int GIRL_TAG = 3344;

struct Girl {
    const char* name;
    bool exitsRight;
};
const std::vector<Girl>& passGirls();
const std::vector<Girl>& faultGirls();
std::string girlFile(const std::string& name);
// x of the girl and the star animation in the panel: centred on the round's
// top bar picture.
float girlX();

// "mission_result,..." with the eleven counts of the round in their order:
// gold spent, eyes, time items, brooms, Lei Feng, bombs used, then gold,
// keys, lives, bombs and Lei Feng got. Missing counts read as 0.
std::string missionResultText(const GuanKa& level, const std::vector<int>& counts, int useKey, int extraGold);

// The first-time button flags of the first levels: sets the flag and sends
// its event the first time only. `next` picks the next button's column,
// otherwise the again button's.
void applyFirstTimeFlag(const std::string& levelId, bool next);

}  // namespace ResultDialogParts
