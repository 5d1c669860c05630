/*
 * Sets up the modal layer in initWithColor: clean touch state, the dimming child, then touch
 * input. On registering, each dialog takes a priority of its own, and from then on its gate picks
 * the finger whose moves and release reach the touch target. Entering and leaving both reset the
 * gate, so no half-finished press survives a change of screen.
 */
#include "View/Dialog/BaseModeDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

std::int32_t BaseModeDialog::touchPriority = -200;

// Returns the value before lowering it: the first dialog gets -200, the next -201.
int BaseModeDialog::takeTouchPriority() { return touchPriority--; }

void addDialogShade(eng::Node* dialog) {
    eng::LayerColor* shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150));
    // Replaces the colour's alpha of 150, so the fade starts from fully transparent.
    shade->setOpacity(0);
    dialog->addChild(shade, 0, BaseModeDialog::SHADE_TAG);
    shade->runAction(eng::FadeTo::create(0.5f, 100));
}

BaseModeDialog* BaseModeDialog::create() {
    return eng::createChecked<BaseModeDialog>();
}

BaseModeDialog::BaseModeDialog() = default;
BaseModeDialog::~BaseModeDialog() = default;

bool BaseModeDialog::init() { return initWithColor(eng::Color4B(0, 0, 0, 0)); }

bool BaseModeDialog::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    touchTarget = nullptr;
    gate.reset();
    winSize = eng::Director::getInstance()->getWinSize();
    addDialogShade(this);
    setTouchEnabled(true);
    return true;
}

void BaseModeDialog::onEnter() {
    eng::LayerColor::onEnter();
    gate.reset();
}

void BaseModeDialog::onExit() {
    gate.reset();
    eng::LayerColor::onExit();
}

void BaseModeDialog::registerWithTouchDispatcher() {
    registeredPriority = takeTouchPriority();
    // The last argument makes the dispatcher swallow the touches this layer claims.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, registeredPriority, true);
}

bool BaseModeDialog::touchBegan(eng::Touch* touch) {
    // Every touch is swallowed; a second finger is eaten without reaching the buttons.
    if (gate.take(touch)) gate.offer(touchTarget, touch);
    return true;
}

void BaseModeDialog::touchMoved(eng::Touch* touch) {
    if (gate.follows(touch)) gate.forwardMove(touchTarget, touch);
}

void BaseModeDialog::touchEnded(eng::Touch* touch) {
    if (gate.release(touch)) gate.forwardEnd(touchTarget, touch);
}

// A cancelled press still counts as a release, so the button acts.
void BaseModeDialog::touchCancelled(eng::Touch* touch) { touchEnded(touch); }

void BaseModeDialog::fadeOutShade() {
    if (eng::Node* shade = getChildByTag(SHADE_TAG)) {
        // A fade-in may still be running, and it would fight the fade-out over the opacity.
        shade->stopAllActions();
        shade->runAction(eng::FadeTo::create(0.5f, 0));
    }
}
