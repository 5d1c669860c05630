/*
 * Carries the window's size and full-screen flag from one run to the next through the settings
 * store.
 */
#include "engine/backend/WindowMemory.h"

#include "engine/backend/Runner.h"
#include "engine/base/Settings.h"

namespace eng {

namespace {
// The window's own limits (its minimum size, a generous maximum).
constexpr int MIN_W = 160, MIN_H = 96, MAX_SIDE = 16384;
}  // namespace

void WindowMemory::recall(RunOptions& o) const {
    if (!o.windowSizeGiven) {
        const int w = settings_.getIntegerForKey(WIDTH_KEY), h = settings_.getIntegerForKey(HEIGHT_KEY);
        // Both sides must fit or neither is taken: a kept 1920 by 50 leaves the size in the
        // options alone.
        if (w >= MIN_W && h >= MIN_H && w <= MAX_SIDE && h <= MAX_SIDE) {
            o.windowWidth = w;
            o.windowHeight = h;
        }
    }
    if (!o.fullscreen) o.fullscreen = settings_.getBoolForKey(FULLSCREEN_KEY);
}

void WindowMemory::keep(int w, int h, bool fullscreen) {
    // Commits when it leaves scope, so size and flag are stored as one step.
    Settings::Transaction together(settings_);
    if (w >= MIN_W && h >= MIN_H) {
        settings_.setIntegerForKey(WIDTH_KEY, w);
        settings_.setIntegerForKey(HEIGHT_KEY, h);
    }
    settings_.setBoolForKey(FULLSCREEN_KEY, fullscreen);
}

}  // namespace eng
