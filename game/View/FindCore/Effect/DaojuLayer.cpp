/*
 * Lays one picture over the screen and freezes the director from init until a touch ends or is
 * cancelled.
 */
#include "View/FindCore/Effect/DaojuLayer.h"

#include "View/Dialog/DialogPictures.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TouchDispatcher.h"

DaojuLayer* DaojuLayer::create() {
    return eng::createChecked<DaojuLayer>();
}

bool DaojuLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(true);
    eng::Sprite* picture = dialogPicture("daojuyindao.png");
    picture->setAnchorPoint(eng::Vec2(0, 0));
    picture->setPosition(0, 0);
    addChild(picture);
    eng::Director::getInstance()->pause();
    return true;
}

// It watches without eating: the picker underneath still gets the tap.
void DaojuLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, false);
}

bool DaojuLayer::touchBegan(eng::Touch*) { return true; }

void DaojuLayer::touchEnded(eng::Touch*) {
    // With several fingers down more than one touch can end; the first alone removes the layer and
    // resumes the director.
    if (closed) return;
    closed = true;
    // The parent may hold the last reference, so the layer keeps itself alive for the calls after
    // its removal.
    retain();
    removeFromParentAndCleanup(true);
    setTouchEnabled(false);
    eng::Director::getInstance()->resume();
    release();
}
