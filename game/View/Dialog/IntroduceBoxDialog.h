#pragma once
// An introduction box: a picture and a text about an item or a kind of level.
// Kinds: 0 the atom bomb, 1 Lei Feng, 2 ordinary levels, 3 number mode,
// 4 line levels, 5 security mode.

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}

class IntroduceBoxDialog : public BaseModeDialog {
public:
    static IntroduceBoxDialog* create();
    bool init() override;
    void initialize(int kind);
    void showMenuChaildDisplay();
    void okBtnOnClick(eng::Ref* sender);
    void removeFromParentT();

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }

private:
    eng::Sprite* panel = nullptr;
    eng::Size winSize;
    eng::Menu* menu = nullptr;
};
