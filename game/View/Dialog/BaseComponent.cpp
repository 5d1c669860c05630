/*
 * Gives a part of a dialog a transparent layer that passes one finger's touches through its gate
 * to the touch target, and reports back whether the target took the press.
 */
#include "View/Dialog/BaseComponent.h"

#include "engine/core/Director.h"

BaseComponent* BaseComponent::create() {
    return eng::createChecked<BaseComponent>();
}

BaseComponent::BaseComponent() = default;
BaseComponent::~BaseComponent() = default;

bool BaseComponent::init() { return initWithColor(eng::Color4B(0, 0, 0, 0)); }

bool BaseComponent::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    touchTarget = nullptr;
    gate.reset();
    winSize = eng::Director::getInstance()->getWinSize();
    return true;
}

bool BaseComponent::touchBegan(eng::Touch* touch) {
    gate.reset();
    // False means that this part did not take the touch. The reset before it drops a finger still
    // being followed, so a new press starts fresh.
    return gate.take(touch) && gate.offer(touchTarget, touch);
}

void BaseComponent::touchMoved(eng::Touch* touch) {
    if (gate.follows(touch)) gate.forwardMove(touchTarget, touch);
}

void BaseComponent::touchEnded(eng::Touch* touch) {
    if (gate.release(touch)) gate.forwardEnd(touchTarget, touch);
}

void BaseComponent::touchCancelled(eng::Touch* touch) { touchEnded(touch); }
