#pragma once
// An invisible button over the whole window: in a composed dialog it sits
// under the other components and catches every tap they refuse.

#include "View/Dialog/BaseComponent.h"

namespace eng {
class MenuItem;
}

class FullScreenShadeComponent : public BaseComponent {
public:
    static FullScreenShadeComponent* create();

    void initialize(eng::Ref* target, eng::SEL_CallFunc selector);
    void fullScreenShadeBGOnClick(eng::Ref* sender);
    // The invisible full-screen button (a tap anywhere), or null.
    eng::MenuItem* getShadeButton() const { return shadeButton; }

private:
    eng::Ref* callbackTarget = nullptr;  // not owned
    eng::SEL_CallFunc callbackSelector = nullptr;
    eng::MenuItem* shadeButton = nullptr;  // a child of the menu
};
