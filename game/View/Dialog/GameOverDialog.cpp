/*
 * Shows a panel with one message and one OK button. initialize builds it above the window, then
 * starts the entrance with showMenuChaildDisplay as its callback, which brings up the button
 * created hidden. Pressing OK locks the button and asks Navigation for the map, without an exit
 * animation.
 */
#include "View/Dialog/GameOverDialog.h"

#include "View/Navigation.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "app/SoundEffects.h"

GameOverDialog* GameOverDialog::create() {
    return eng::createChecked<GameOverDialog>();
}

void GameOverDialog::initialize() {
    const float W = winSize.width;
    const float H = winSize.height;
    panel = dialogPicture("sbResources/GameOver/bg.png");
    const eng::Size bg = panel->getContentSize();
    // Starts out of sight. With H = 480 and a picture 400 high the centre is at 880 and the lower
    // edge at 680, well above the window.
    panel->setPosition(W / 2, H + bg.height);

    // The text is wrapped and centred in a box sized from the picture. A 400 by 300 panel gives a
    // box of 340 by 90.
    eng::LabelTTF* info = eng::LabelTTF::create(dialogText("GameOverDialog_Info"), "fonts/cartoon.ttf", 28,
                                                eng::Size(0.85f * bg.width, 0.3f * bg.height),
                                                eng::TextAlignment::Center, eng::VerticalTextAlignment::Center);
    // If the label cannot be made, the panel still appears with its button, so the player can
    // leave.
    if (info) {
        info->setColor(eng::Color3B(66, 0, 0));
        info->setPosition(bg.width / 2, 0.3f * bg.height);
        panel->addChild(info);
    }

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* ok = ExtMenuItemImage::create("sbResources/Common/orangeBtn.png",
                                                        "sbResources/Common/orangeBtn.png", dialogText("Common_OkBtn"),
                                                        32.0f, this, menu_selector(GameOverDialog::okBtnOnClick), true)) {
        ok->setPosition(bg.width / 2, 0.15f * bg.height);
        ok->setVisible(false);
        menu->addChild(ok);
    }
    panel->addChild(menu);
    touchTarget = menu;
    addChild(panel, 1, PANEL_TAG);

    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    // Runs after the menu is filled and the panel is in the tree, as the callback works on that
    // menu.
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, 0.45f * H), eng::Vec2(W / 2, H / 2), this,
                                    callfunc_selector(GameOverDialog::showMenuChaildDisplay)));
}

void GameOverDialog::showMenuChaildDisplay() { popInHiddenButtons(menu); }

void GameOverDialog::okBtnOnClick(eng::Ref* sender) {
    // Blocks a second press from asking for the map twice. A sender that is not a menu item is
    // passed over by the cast.
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    Navigation::toMap(false, true);
}

void GameOverDialog::removeFromParentT() { removeFromParentAndCleanup(true); }
