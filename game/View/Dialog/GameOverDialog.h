#pragma once
// After the last level: every level is passed, more are coming. OK leads
// back to the map.

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}

class GameOverDialog : public BaseModeDialog {
public:
    static GameOverDialog* create();
    void initialize();
    void okBtnOnClick(eng::Ref* sender);
    void showMenuChaildDisplay();
    void removeFromParentT();

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }

private:
    eng::Sprite* panel = nullptr;
    eng::Menu* menu = nullptr;
};
