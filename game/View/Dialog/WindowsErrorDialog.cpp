/*
 * Shows one picture button in the middle of the screen and, if it is still there two seconds
 * later, adds a hand effect over it. A flag in Config is raised for as long as the dialog exists.
 * The tap handler silences the effects and takes the dialog down.
 */
#include "View/Dialog/WindowsErrorDialog.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "engine/core/Actions.h"
#include "engine/widgets/Menu.h"

WindowsErrorDialog* WindowsErrorDialog::create() {
    return eng::createChecked<WindowsErrorDialog>();
}

// Cleared here and not in onClick, so the flag also falls when the dialog goes away without a tap.
WindowsErrorDialog::~WindowsErrorDialog() { Config::notShowTishi = false; }

bool WindowsErrorDialog::init() {
    Config::notShowTishi = true;
    if (!BaseModeDialog::init()) return false;
    const std::string picture = "sbResources/Common/windows_error.png";
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* error =
            ExtMenuItemImage::create(picture, picture, this, menu_selector(WindowsErrorDialog::onClick), false)) {
        error->setPosition(winSize.width / 2, winSize.height / 2);
        menu->addChild(error);
    }
    addChild(menu, 1);
    touchTarget = menu;
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                    eng::CallFunc::create(this, callfunc_selector(WindowsErrorDialog::showHand)),
                                    nullptr));
    return true;
}

void WindowsErrorDialog::showHand() {
    eng::Node* hand = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/MapGuide/hands.sbi");
    hand->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    hand->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(hand, 2);
}

void WindowsErrorDialog::onClick(eng::Ref*) {
    AudioHelper::stopAllEffects();
    // Leaving the parent may drop the last reference, so the dialog holds itself until the handler
    // is done.
    retain();
    // Drops the two-second wait, so showHand cannot run on a dialog being taken down.
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    // The menu has just been removed with the other children, so the pointer to it must go too.
    touchTarget = nullptr;
    removeFromParentAndCleanup(true);
    release();
}
