#include "View/Dialog/BaseComponent.h"

#include "engine/core/Director.h"

BaseComponent* BaseComponent::create() {
    auto* component = new BaseComponent();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

BaseComponent::BaseComponent() = default;
BaseComponent::~BaseComponent() = default;

bool BaseComponent::init() { return initWithColor(eng::Color4B(0, 0, 0, 0)); }

bool BaseComponent::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    touchTarget = nullptr;
    targetClaimed = false;
    winSize = eng::Director::getInstance()->getWinSize();
    return true;
}

bool BaseComponent::touchBegan(eng::Touch* touch) {
    targetClaimed = touchTarget ? touchTarget->touchBegan(touch) : false;
    return targetClaimed;
}

void BaseComponent::touchMoved(eng::Touch* touch) {
    if (targetClaimed && touchTarget) touchTarget->touchMoved(touch);
}

void BaseComponent::touchEnded(eng::Touch* touch) {
    if (!targetClaimed) return;
    targetClaimed = false;
    if (touchTarget) touchTarget->touchEnded(touch);
}

void BaseComponent::touchCancelled(eng::Touch* touch) { touchEnded(touch); }
