#pragma once
// The cracked screen over the playing field. It takes no touches, so the
// round goes on under it; it leaves at the end of its animation or when the
// besom sweeps (event 24), whichever comes first.

#include "View/Dialog/BaseModeDialog.h"
#include "services/events/ComEventDispacher.h"

class LiePing : public BaseModeDialog {
public:
    static LiePing* create();
    LiePing();
    ~LiePing() override;
    bool init() override;

    // `selector` is called with this dialog when it goes.
    void initialize(eng::Ref* target, eng::SEL_CallFuncN selector);
    void playOver();

    bool touchBegan(eng::Touch*) override { return false; }

    eng::Node* getCrackEffect() const { return crackEffect; }

private:
    eng::Node* crackEffect = nullptr;  // a child
    eng::Ref* callbackTarget = nullptr;  // not owned
    eng::SEL_CallFuncN callbackSelector = nullptr;
    bool over = false;
    EventSubscription subscription;  // last: removed before the other members go
};
