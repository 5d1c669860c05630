/*
 * Lays a crack animation over the whole window and reports back once it is gone. The animation's
 * end and the besom event both lead to playOver, which calls back and then removes the dialog.
 */
#include "View/Dialog/LiePing.h"

#include "services/events/ComEventDispacher.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"

LiePing* LiePing::create() {
    return eng::createChecked<LiePing>();
}

LiePing::LiePing() {
    subscription = EventSubscription(this, {{EVENT_BESOM_USED, callfunc_selector(LiePing::playOver)}});
}

LiePing::~LiePing() {
    Config::notShowTishi = false;
}

bool LiePing::init() {
    // No item guide while the screen is cracked.
    Config::notShowTishi = true;
    return BaseModeDialog::init();
}

void LiePing::initialize(eng::Ref* target, eng::SEL_CallFuncN selector) {
    callbackTarget = target;
    callbackSelector = selector;
    touchTarget = nullptr;
    crackEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/Effect/lieping/crackedScreen.sbi",
                                                                           this, callfunc_selector(LiePing::playOver));
    // The effect is stretched from 800 by 480 to the window: 1200 by 720 gives 1.5 both ways.
    crackEffect->setScaleX(winSize.width / 800);
    crackEffect->setScaleY(winSize.height / 480);
    addChild(crackEffect, 1);
}

void LiePing::playOver() {
    // The besom and the end of the animation may both arrive: go once.
    if (over) return;
    over = true;
    // The callback or the removal may drop the last outside reference, so the dialog holds itself
    // until release.
    retain();
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)(this);
    removeAllChildrenWithCleanup(true);
    crackEffect = nullptr;
    removeFromParentAndCleanup(true);
    release();
}
