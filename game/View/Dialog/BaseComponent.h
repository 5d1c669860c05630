#pragma once
// A part of a composed dialog. It does not register for touches itself: the
// dialog that holds it asks it, and it passes touches on to its own target.

#include "View/Dialog/DialogTouchGate.h"
#include "engine/core/Layer.h"

class BaseComponent : public eng::LayerColor {
public:
    static BaseComponent* create();
    BaseComponent();
    ~BaseComponent() override;

    bool init() override;
    virtual bool initWithColor(const eng::Color4B& color);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void setTouchTarget(eng::Layer* target) { touchTarget = target; }
    eng::Layer* getTouchTarget() const { return touchTarget; }

protected:
    eng::Size winSize;
    eng::Layer* touchTarget = nullptr;  // not owned
    // Only the dialog's followed finger reaches a component; the gate hands
    // it to the target.
    DialogTouchGate gate;
};
