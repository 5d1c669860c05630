/*
 * Reads the three target slots as one group, with num > 0 as the shared test for a slot in use, so
 * a caty left in a finished slot is ignored.
 */
#include "round/FindingOne.h"

namespace {
constexpr int kSlotCount = 3;
}

int getFindingNum(FindingOne const* finding) {
    int sum = 0;
    for (int i = 0; i < kSlotCount; ++i)
        if (finding[i].num > 0) sum += finding[i].num;
    return sum;
}

int getFindingCatyNum(FindingOne const* finding) {
    int inUse = 0;
    for (int i = 0; i < kSlotCount; ++i)
        if (finding[i].num > 0) ++inUse;
    return inUse;
}

// The lowest free slot wins; -1 must be ruled out before indexing.
int getEmptyK_inFinding(FindingOne const* finding) {
    for (int i = 0; i < kSlotCount; ++i)
        if (finding[i].num <= 0) return i;
    return -1;
}

bool isCatyInFinding(std::string const& caty, FindingOne const* finding) {
    for (int i = 0; i < kSlotCount; ++i)
        if (finding[i].num > 0 && finding[i].caty == caty) return true;
    return false;
}
