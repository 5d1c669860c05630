#include "View/Map/MapTouchBlocker.h"

#include "View/Dialog/BaseModeDialog.h"

BaseModeDialog* g_baseDialog = nullptr;

namespace MapTouchBlocker {

bool add(eng::Node* layer) {
    if (!layer || layer->getChildByTag(TAG)) return false;
    BaseModeDialog* blocker = BaseModeDialog::create();
    if (!blocker) return false;
    layer->addChild(blocker, Z_ORDER, TAG);
    g_baseDialog = blocker;
    return true;
}

void remove(eng::Node* layer) {
    if (!layer) return;
    // By tag rather than through g_baseDialog: a blocker of a map scene that
    // has gone must not be touched.
    eng::Node* blocker = layer->getChildByTag(TAG);
    if (!blocker) return;
    if (blocker == g_baseDialog) g_baseDialog = nullptr;
    layer->removeChild(blocker, true);
}

bool isOn(const eng::Node* layer) { return layer && layer->getChildByTag(TAG) != nullptr; }

}  // namespace MapTouchBlocker
