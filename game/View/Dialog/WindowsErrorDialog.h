#pragma once
// A fake system error over the round: it blocks the round until the player
// taps it; after two seconds a hand points at it.

#include "View/Dialog/BaseModeDialog.h"

class WindowsErrorDialog : public BaseModeDialog {
public:
    static WindowsErrorDialog* create();
    ~WindowsErrorDialog() override;
    bool init() override;

    void showHand();
    void onClick(eng::Ref* sender);
};
