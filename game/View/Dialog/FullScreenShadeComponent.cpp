/*
 * Lays a transparent button over the whole window and passes each tap on it to one callback.
 * initialize stores the target and selector and builds the menu, and the click handler makes the
 * call.
 */
#include "View/Dialog/FullScreenShadeComponent.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "engine/widgets/Menu.h"

FullScreenShadeComponent* FullScreenShadeComponent::create() {
    return eng::createChecked<FullScreenShadeComponent>();
}

void FullScreenShadeComponent::initialize(eng::Ref* target, eng::SEL_CallFunc selector) {
    // The target is a plain pointer, so it must stay alive as long as this component can be
    // tapped.
    callbackTarget = target;
    callbackSelector = selector;
    const std::string clear = "sbResources/Common/tou4ming2.png";
    eng::Menu* menu = eng::Menu::create();
    if (ExtMenuItemImage* item = ExtMenuItemImage::create(
            clear, clear, this, menu_selector(FullScreenShadeComponent::fullScreenShadeBGOnClick), false)) {
        // Stretched over the whole window whatever the picture's own size.
        item->setContentSize(winSize);
        item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        item->setPosition(0, 0);
        menu->addChild(item);
    }
    // The button is centred on the menu's origin, so the menu goes to the window centre. In an 800
    // by 480 window the button then covers 0 to 800 and 0 to 480.
    menu->setPosition(winSize.width / 2, winSize.height / 2);
    touchTarget = menu;
    addChild(menu);
    setContentSize(winSize);
}

void FullScreenShadeComponent::fullScreenShadeBGOnClick(eng::Ref*) {
    // With no target or selector the tap simply has no effect.
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)();
}
