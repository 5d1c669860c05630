#pragma once
// Checks of what must hold for a round model between any two taps: every
// picture inside its board and on cells of its own, the category and number
// indexes listing exactly the live pictures, and the target slots never
// asking for more than the round still needs. Each problem is one line.

#include <string>
#include <vector>

class NormalFind;

// Where a picture's reserved box lies on its board, in points from the
// board's left and top edges, recovered from its centre.
struct BoxOnBoard {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

BoxOnBoard boxOnBoard(NormalFind const& round, int x, int y, int boxW, int boxH);

std::vector<std::string> auditRound(NormalFind& round);
