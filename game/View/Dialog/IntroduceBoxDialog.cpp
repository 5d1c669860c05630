/*
 * Shows a box about one kind of item or level, with picture, text key and layout all chosen by the
 * kind number. init must have stored the window size before initialize places anything. initialize
 * builds the panel above the window and starts the entrance, whose callback shows the hidden OK
 * button. Pressing OK fades the shade, slides the panel out at the top and then removes the
 * dialog.
 */
#include "View/Dialog/IntroduceBoxDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "app/SoundEffects.h"

namespace {
const std::string FOLDER = "sbResources/IntroduceBox/";
const eng::Color3B TEXT_COLOUR(102, 0, 0);
}  // namespace

IntroduceBoxDialog* IntroduceBoxDialog::create() {
    return eng::createChecked<IntroduceBoxDialog>();
}

// Base set-up comes first, and its failure is passed on. The size goes into this class's own
// winSize, the one that initialize and okBtnOnClick read.
bool IntroduceBoxDialog::init() {
    if (!BaseModeDialog::init()) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    return true;
}

void IntroduceBoxDialog::initialize(int kind) {
    const float W = winSize.width;
    const float H = winSize.height;
    panel = dialogPicture(FOLDER + "bg.png");
    const eng::Size p = panel->getContentSize();
    // One full picture height above the top edge, so nothing shows before the entrance.
    panel->setPosition(W / 2, H + p.height);
    addChild(panel, 1, PANEL_TAG);

    // The number becomes part of each name: kind 3 uses 3.png, the text
    // IntroduceBoxDialog_InfoTTF_3 and type_3.png. A new kind therefore needs its pictures and
    // text under matching names.
    const std::string k = std::to_string(kind);
    eng::Sprite* picture = dialogPicture(FOLDER + k + ".png");
    picture->setPosition(p.width / 2, p.height * 214 / 253);
    panel->addChild(picture);

    const std::string text = dialogText("IntroduceBoxDialog_InfoTTF_" + k);
    eng::LabelTTF* label = nullptr;
    // Kinds 0 and 1 have no second picture, so their text is larger and wraps in a box 300 by 100
    // in the lower part. Any other number takes the second layout.
    if (kind == 0 || kind == 1) {
        label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 25, eng::Size(300, 100), eng::TextAlignment::Center);
        if (label) label->setPosition(p.width / 2, p.height * 110 / 253);
    } else {
        label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 18);
        // On a panel 253 high the small text sits at 180 and the type picture below it at about
        // 82.
        if (label) label->setPosition(p.width / 2, p.height * 180 / 253);
        eng::Sprite* type = dialogPicture(FOLDER + "type_" + k + ".png");
        type->setPosition(p.width / 2, 0.325f * p.height);
        panel->addChild(type);
    }
    // A missing label is passed over and the box opens without its text.
    if (label) {
        label->setColor(TEXT_COLOUR);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->addChild(label);
    }

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* ok = ExtMenuItemImage::create("sbResources/Common/okBtn.png", "sbResources/Common/okBtn_an.png",
                                                        this, menu_selector(IntroduceBoxDialog::okBtnOnClick), false)) {
        // The button hangs over the lower right corner. If it is 100 by 100, it reaches 20 past
        // the right edge and 20 below the bottom, with the rest on the panel.
        ok->setAnchorPoint(eng::Vec2(0.8f, 0.2f));
        ok->setPosition(p.width, 0);
        ok->setVisible(false);
        menu->addChild(ok);
    }
    panel->addChild(menu);
    touchTarget = menu;

    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, 0.6f * H), eng::Vec2(W / 2, H / 2), this,
                                    callfunc_selector(IntroduceBoxDialog::showMenuChaildDisplay)));
}

void IntroduceBoxDialog::showMenuChaildDisplay() { popInHiddenButtons(menu); }

void IntroduceBoxDialog::okBtnOnClick(eng::Ref* sender) {
    // Locked at once, since a second press during the slide would restart it.
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    fadeOutShade();
    const float W = winSize.width;
    const float H = winSize.height;
    // Stops an entrance that is still running, so only the exit moves the panel.
    panel->stopAllActions();
    // With H = 480 the centre goes from 240 down to 216 and then up to 768, and only then is the
    // dialog removed.
    panel->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(W / 2, 0.45f * H)), eng::MoveTo::create(0.2f, eng::Vec2(W / 2, 1.6f * H)),
        eng::CallFunc::create(this, callfunc_selector(IntroduceBoxDialog::removeFromParentT)), nullptr));
}

// Last step of the exit; removal can release this object, so nothing may follow it here.
void IntroduceBoxDialog::removeFromParentT() { removeFromParentAndCleanup(true); }
