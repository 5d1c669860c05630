#pragma once
// A sunflower grows over the round and blocks it until the player taps;
// then it closes and goes.

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
}

class SunflowerSceneEffect : public BaseModeDialog {
public:
    static SunflowerSceneEffect* create();
    ~SunflowerSceneEffect() override;
    bool init() override;

    void onSunflowerStartPlayOver();
    void onClick(eng::Ref* sender);
    void onSunflowerEndPlayOver();

    bool isClosing() const { return closing; }

private:
    eng::RefPtr<eng::Menu> menu;
    bool closing = false;
};
