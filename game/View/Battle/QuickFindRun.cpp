#include "View/Battle/QuickFindRun.h"

bool QuickFindRun::recordFind(std::int32_t now) {
    if (finds.empty()) {
        finds.push_back(now);
        return false;
    }
    if (finds.size() == 1) {
        // Too slow after the first: the run is over and this find is not its start.
        if (now - finds.front() > WINDOW_SECONDS) {
            finds.clear();
        } else {
            finds.push_back(now);
        }
        return false;
    }
    bool stool = now - finds.front() <= WINDOW_SECONDS;
    finds.clear();
    return stool;
}
