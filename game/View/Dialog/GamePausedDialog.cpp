/*
 * Builds the pause panel with its condition lines and two buttons, and tells the rest of the game
 * what was chosen through events. initialize stacks the lines, adds the hidden buttons and starts
 * the entrance, whose callback shows them. Both handlers go through leave, which locks the menu
 * and slides the panel out, and then dispatch their event at once, not when the slide ends. The
 * dialog removes itself as the last step of that slide.
 */
#include "View/Dialog/GamePausedDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "app/SoundEffects.h"

GamePausedDialog* GamePausedDialog::create() {
    return eng::createChecked<GamePausedDialog>();
}

void GamePausedDialog::initialize(const std::vector<std::string>& lines) {
    const float W = winSize.width;
    const float H = winSize.height;
    panel = dialogPicture("sbResources/GamePausedDialog/bg.png");
    const eng::Size p = panel->getContentSize();
    panel->setPosition(W / 2, H + p.height);

    eng::LabelTTF* title = dialogLabel(dialogText("GamePausedDialog_Title"), 28);
    // The fractions are heights on a picture 438 high: there the title sits at 406 and the caption
    // at 337, and another size scales with it. The multiplication comes first and is in floats, so
    // nothing is cut off by integer division.
    title->setPosition(p.width / 2, p.height * 406 / 438);
    panel->addChild(title);
    eng::LabelTTF* caption = dialogLabel(dialogText("GamePausedDialog_PassCondition"), H * 25 / 480, eng::Color3B(103, 2, 2));
    caption->setPosition(p.width / 2, p.height * 337 / 438);
    panel->addChild(caption);

    lineFrames.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        eng::Sprite* frame = dialogPicture("sbResources/GamePausedDialog/textField.png");
        frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The row step is 50 for a window 480 high and grows with it: at H = 960 the rows are 100
        // apart. The first row depends on the panel height alone.
        frame->setPosition(p.width / 2, 0.625f * p.height - static_cast<float>(i) * 50 * H / 480);
        // Dark on the light frames.
        eng::LabelTTF* line = dialogLabel(lines[i], 24, eng::Color3B(51, 51, 51));
        line->setAnchorPoint(eng::Vec2(0, 0.5f));
        line->setPosition(H * 10 / 480, frame->getContentSize().height / 2);
        frame->addChild(line);
        panel->addChild(frame);
        // The panel owns the frames; this list only points at them and is good only while the
        // panel lives.
        lineFrames.push_back(frame);
    }

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    struct Button {
        const char* picture;
        const char* text;
        float x;
        eng::SEL_MenuHandler handler;
    };
    // End goes on the right at three quarters of the width, Continue on the left at one quarter.
    for (const Button& b : {Button{"sbResources/Common/purpleBtn.png", "Common_EndGameBtn", 0.75f,
                                   menu_selector(GamePausedDialog::EndGameBtnOnClick)},
                            Button{"sbResources/Common/greenBtn.png", "Common_ContinueGameBtn", 0.25f,
                                   menu_selector(GamePausedDialog::ContinueGameBtnOnClick)}}) {
        ExtMenuItemImage* button =
            ExtMenuItemImage::create(b.picture, b.picture, dialogText(b.text), 30.0f, this, b.handler, true);
        // A button that fails to load is skipped and the other one is still added.
        if (!button) continue;
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(b.x * p.width, 0.16f * p.height);
        button->setVisible(false);
        menu->addChild(button);
    }
    panel->addChild(menu);
    touchTarget = menu;

    addChild(panel, 1, PANEL_TAG);
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, H * 300 / 480), eng::Vec2(W / 2, H / 2), this,
                                    callfunc_selector(GamePausedDialog::showMenuChaildDisplay)));
}

void GamePausedDialog::showMenuChaildDisplay() { popInHiddenButtons(menu); }

// Shared exit of both buttons. It only starts the slide and returns, so the caller's event goes
// out while the panel is still visible.
void GamePausedDialog::leave(eng::Ref* sender) {
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    // Both buttons leave together: a second press must not raise a second event.
    if (menu) menu->setEnabled(false);
    const float W = winSize.width;
    const float H = winSize.height;
    // The entrance may still be running; left alone, it would pull the panel against the exit
    // moves.
    panel->stopAllActions();
    // With H = 480 the centre dips from 240 to 190, then rises to 720. Removal comes last in the
    // sequence, so the panel is not cut off midway.
    panel->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(W / 2, H * 190 / 480)),
        eng::MoveTo::create(0.2f, eng::Vec2(W / 2, H * 720 / 480)),
        eng::CallFunc::create(this, callfunc_selector(GamePausedDialog::removeFromParentT)), nullptr));
}

// The shade fades only here, because play goes on behind it; EndGameBtnOnClick leaves it up.
void GamePausedDialog::ContinueGameBtnOnClick(eng::Ref* sender) {
    fadeOutShade();
    leave(sender);
    // The round resumes while the panel leaves.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME);
}

void GamePausedDialog::EndGameBtnOnClick(eng::Ref* sender) {
    leave(sender);
    // Sent after leave, so listeners find the menu already locked. Nothing touches this object
    // after the dispatch.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_END_ROUND_FROM_PAUSE);
}

void GamePausedDialog::removeFromParentT() { removeFromParentAndCleanup(true); }
