#pragma once
// One of the round's three target slots, and the helpers that read the three
// slots as a group.

#include <string>

struct FindingOne {
    // Named targets: the category asked for ("" when free). Number rounds:
    // whether the slot's number is shown. Security rounds: the target text.
    std::string caty;
    // Named targets: pictures still to find (free when <= 0). Number rounds:
    // the slot's number. Security rounds: contraband still to find.
    int num = 0;
};

// Every function below reads exactly three slots.
int getFindingNum(FindingOne const* finding);
int getFindingCatyNum(FindingOne const* finding);
int getEmptyK_inFinding(FindingOne const* finding);
bool isCatyInFinding(std::string const& caty, FindingOne const* finding);
