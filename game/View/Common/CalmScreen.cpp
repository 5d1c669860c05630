/*
 * Checks the calm-screen setting at the moment of each shake or flash, so a change applies from
 * the next effect on.
 */
#include "View/Common/CalmScreen.h"

#include "engine/core/Node.h"
#include "player/PlayerSettings.h"
#include "services/host/HostBridge.h"

namespace {
// Searches depth first, starting with the node itself, and returns the first match; node must not
// be null.
eng::Node* findTagged(eng::Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}
}  // namespace

bool CalmScreen::on() { return PlayerSettings::calmScreen(); }

void CalmScreen::shake(const std::string& milliseconds) {
    if (!on()) vibratorStart(milliseconds);
}

void CalmScreen::hideFlash(eng::Node* effect, int flashTag) {
    if (!effect || !on()) return;
    if (eng::Node* flash = findTagged(effect, flashTag)) flash->setVisible(false);
}
