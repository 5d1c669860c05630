#pragma once
// What the calm-screen setting takes away, for players who are sensitive
// to flashing: the screen shakes (the host's vibration, which shakes the
// picture on the desktop), the full-screen flashes and the screen crack.

#include <string>

namespace eng {
class Node;
}

class CalmScreen {
public:
    // The player's setting (the player record's "calm_screen").
    static bool on();
    // The host's vibration and picture shake, unless the screen is calm.
    static void shake(const std::string& milliseconds);
    // A scene-file effect's node tagged as its flash is hidden when the
    // screen is calm. The tag is the effect's own (see the content's scenes).
    static void hideFlash(eng::Node* effect, int flashTag);
};
