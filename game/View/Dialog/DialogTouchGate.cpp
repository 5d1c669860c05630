/*
 * Keeps two separate facts: whether a finger is held, and whether the target claimed it. A press
 * runs through take() and offer(), then follows() and forwardMove(), then release() and
 * forwardEnd().
 */
#include "View/Dialog/DialogTouchGate.h"

#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

bool DialogTouchGate::take(const eng::Touch* touch) {
    if (holding || !touch) return false;
    holding = true;
    claimed = false;
    finger = touch->getID();
    return true;
}

bool DialogTouchGate::follows(const eng::Touch* touch) const {
    return holding && touch && touch->getID() == finger;
}

bool DialogTouchGate::release(const eng::Touch* touch) {
    // release() leaves the claim standing, because forwardEnd() still needs it to decide whether
    // the target hears of the lift.
    if (!follows(touch)) return false;
    holding = false;
    return true;
}

void DialogTouchGate::reset() {
    holding = false;
    claimed = false;
}

bool DialogTouchGate::offer(eng::TouchDelegate* target, eng::Touch* touch) {
    claimed = target && target->touchBegan(touch);
    return claimed;
}

void DialogTouchGate::forwardMove(eng::TouchDelegate* target, eng::Touch* touch) const {
    if (claimed && target) target->touchMoved(touch);
}

void DialogTouchGate::forwardEnd(eng::TouchDelegate* target, eng::Touch* touch) {
    if (!claimed) return;
    // Cleared before the call, so the gate is not touched again after the target acts, which may
    // close the dialog.
    claimed = false;
    if (target) target->touchEnded(touch);
}
