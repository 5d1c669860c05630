/*
 * Runs the settings panel from its drop into the window to its exit. Presses and drags write
 * straight to PlayerSettings or LanguageSetting, so there is nothing to confirm or undo on
 * closing. The buttons sit in one menu, while the sliders get their touches from the dialog
 * itself, which remembers the slider and the finger between touch calls. Closing sets a flag that
 * stops new drags, plays the exit and then calls the opener's function, once the panel has been
 * removed.
 */
#include "View/Dialog/SettingsDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/VolumeSlider.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/LanguageSetting.h"
#include "player/PlayerSettings.h"
#include "services/texts/LangFactory.h"

namespace {
const char* const PANEL = "sbResources/GamePausedDialog/bg.png";
const char* const MINUS = "sbResources/Settings/minus.png";
const char* const PLUS = "sbResources/Settings/plus.png";
const char* const TOGGLE = "sbResources/Common/smallGreenBtn.png";
const char* const CLOSE = "sbResources/Common/closeBtn.png";
const eng::Color3B INK(103, 2, 2);
const eng::Color3B CHOSEN(255, 226, 80);
constexpr float ROW_LABEL_X = 30, MINUS_X = 140, TRACK_X = 172, TRACK_W = 120, PLUS_X = 324;
constexpr float TITLE_SIZE = 28, ROW_SIZE = 24, HINT_SIZE = 16;
// A sample of the sound-effect volume when the player lets go of its slider.
constexpr int SAMPLE_EFFECT = 7;

std::string onOff(bool on) { return dialogText(on ? "Settings_On" : "Settings_Off"); }

void applyVolumes() { AudioHelper::applyPlayerVolumes(); }
}  // namespace

SettingsDialog* SettingsDialog::create() {
    auto* dialog = new SettingsDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// Builds the panel out of sight and then lets it come in. The panel and the menu have to exist
// before the row helpers run, since those add their parts to both.
void SettingsDialog::initialize(std::function<void()> whenClosed) {
    closed = std::move(whenClosed);
    const float W = winSize.width;
    const float H = winSize.height;
    panel = dialogPicture(PANEL);
    const eng::Size p = panel->getContentSize();
    // The panel starts one whole panel height above the window's top edge, so it is out of view
    // until the entrance moves it.
    panel->setPosition(W / 2, H + p.height);

    eng::LabelTTF* title = dialogLabel(dialogText("Settings_Title"), TITLE_SIZE);
    title->setPosition(p.width / 2, p.height * 406 / 438);
    panel->addChild(title);

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    addVolumeRow("Settings_Music", p.height * 0.74f, musicSlider, PlayerSettings::musicVolume(),
                 menu_selector(SettingsDialog::musicDown), menu_selector(SettingsDialog::musicUp), [](int v) {
                     // The value is stored first and then applied, because applyVolumes takes no
                     // argument and works from the player's stored volumes.
                     PlayerSettings::setMusicVolume(v);
                     applyVolumes();
                 });
    addVolumeRow("Settings_Effects", p.height * 0.585f, effectsSlider, PlayerSettings::effectVolume(),
                 menu_selector(SettingsDialog::effectsDown), menu_selector(SettingsDialog::effectsUp), [](int v) {
                     PlayerSettings::setEffectVolume(v);
                     applyVolumes();
                 });
    addCalmRow(p.height * 0.43f);
    addLanguageRow(p.height * 0.2f);

    closeButton = ExtMenuItemImage::create(CLOSE, CLOSE, this, menu_selector(SettingsDialog::closeOnClick), true);
    if (closeButton) {
        closeButton->setPosition(p.width - 8, p.height - 8);
        menu->addChild(closeButton);
        setCancelButton(closeButton);
    }
    // Runs after the rows and the close button have been added, so that they are hidden together.
    // They stay hidden until the entrance ends and showMenuButtons pops them in; a button added
    // below this line would show during the drop.
    for (eng::Node* child : menu->getChildren()) child->setVisible(false);
    panel->addChild(menu, 2);
    touchTarget = menu;

    addChild(panel, 1, PANEL_TAG);
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, H * 300 / 480), eng::Vec2(W / 2, H / 2), this,
                                    callfunc_selector(SettingsDialog::showMenuButtons)));
}

// The slider comes in by reference so that the matching member is filled, which the step buttons
// and the touch code use later. The two step buttons go into the menu, but the slider goes on the
// panel and is found through sliderAt.
void SettingsDialog::addVolumeRow(const char* textKey, float y, VolumeSlider*& slider, int percent,
                                  eng::SEL_MenuHandler down, eng::SEL_MenuHandler up, std::function<void(int)> changed) {
    eng::LabelTTF* label = dialogLabel(dialogText(textKey), ROW_SIZE, INK);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(ROW_LABEL_X, y);
    panel->addChild(label);
    slider = VolumeSlider::create(TRACK_W, percent, std::move(changed));
    slider->setPosition(TRACK_X, y - VolumeSlider::TRACK_HEIGHT / 2);
    panel->addChild(slider);
    if (ExtMenuItemImage* minus = ExtMenuItemImage::create(MINUS, MINUS, this, down, false)) {
        minus->setPosition(MINUS_X, y);
        menu->addChild(minus);
    }
    if (ExtMenuItemImage* plus = ExtMenuItemImage::create(PLUS, PLUS, this, up, false)) {
        plus->setPosition(PLUS_X, y);
        menu->addChild(plus);
    }
}

void SettingsDialog::addCalmRow(float y) {
    const eng::Size p = panel->getContentSize();
    eng::LabelTTF* label = dialogLabel(dialogText("Settings_Calm"), ROW_SIZE, INK);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(ROW_LABEL_X, y);
    panel->addChild(label);
    eng::LabelTTF* hint = dialogLabel(dialogText("Settings_CalmHint"), HINT_SIZE, INK);
    hint->setAnchorPoint(eng::Vec2(0, 0.5f));
    hint->setPosition(ROW_LABEL_X, y - 34);
    panel->addChild(hint);
    calmButton = ExtMenuItemImage::create(TOGGLE, TOGGLE, onOff(PlayerSettings::calmScreen()), 26.0f, this,
                                          menu_selector(SettingsDialog::calmOnClick), true);
    if (calmButton) {
        calmButton->setPosition(p.width - 100, y - 10);
        menu->addChild(calmButton);
    }
}

void SettingsDialog::addLanguageRow(float y) {
    const eng::Size p = panel->getContentSize();
    eng::LabelTTF* label = dialogLabel(dialogText("Settings_Language"), ROW_SIZE, INK);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(ROW_LABEL_X, y);
    panel->addChild(label);
    const std::string blue = "sbResources/Common/smallBlueBtn.png";
    chineseButton = ExtMenuItemImage::create(blue, blue, dialogText("Settings_LangZh"), 24.0f, this,
                                             menu_selector(SettingsDialog::chineseOnClick), true);
    englishButton = ExtMenuItemImage::create(blue, blue, dialogText("Settings_LangEn"), 24.0f, this,
                                             menu_selector(SettingsDialog::englishOnClick), true);
    if (chineseButton) {
        chineseButton->setPosition(p.width - 220, y);
        menu->addChild(chineseButton);
    }
    if (englishButton) {
        englishButton->setPosition(p.width - 78, y);
        menu->addChild(englishButton);
    }
    eng::LabelTTF* note = dialogLabel(dialogText("Settings_LangNextScreen"), HINT_SIZE, INK);
    note->setPosition(p.width / 2, y - 38);
    note->setVisible(false);
    panel->addChild(note);
    languageNote = note;
    // Needs both buttons, as it colours their texts, and therefore stands after their creation.
    showChosenLanguage();
}

void SettingsDialog::chineseOnClick(eng::Ref*) { choose("zh"); }
void SettingsDialog::englishOnClick(eng::Ref*) { choose("en"); }

// Kept and applied at once; what is on the screen now changes on the next screen, and the panel says so.
void SettingsDialog::choose(const std::string& language) {
    // Pressing the language already in use changes nothing, so the note about the next screen
    // stays hidden until there has been a real change.
    if (LangFactory::sharedLangFactory()->language() == language) return;
    LanguageSetting::choose(language);
    showChosenLanguage();
    if (languageNote) languageNote->setVisible(true);
}

// The language in use reads in yellow on its button.
void SettingsDialog::showChosenLanguage() {
    const std::string now = LangFactory::sharedLangFactory()->language();
    for (auto [button, language] : {std::pair(chineseButton, "zh"), std::pair(englishButton, "en")}) {
        // A button that could not be created, or has no text, is skipped. The other one gets the
        // default colour back, so one language reads as chosen after a switch.
        if (button && button->getTextLabel())
            button->setBtnColor(now == language ? CHOSEN : ExtMenuItemImage::DEFAULT_TEXT_COLOR);
    }
}

void SettingsDialog::showMenuButtons() { popInHiddenButtons(menu); }

void SettingsDialog::musicDown(eng::Ref*) { musicSlider->step(-1); }
void SettingsDialog::musicUp(eng::Ref*) { musicSlider->step(1); }
void SettingsDialog::effectsDown(eng::Ref*) { effectsSlider->step(-1); }
void SettingsDialog::effectsUp(eng::Ref*) { effectsSlider->step(1); }

void SettingsDialog::calmOnClick(eng::Ref*) {
    // The new value is the opposite of the stored one, not of the button's text, so the button
    // shows what was saved.
    const bool calm = !PlayerSettings::calmScreen();
    PlayerSettings::setCalmScreen(calm);
    if (calmButton) calmButton->setBtnText(onOff(calm));
}

void SettingsDialog::closeOnClick(eng::Ref*) {
    // The exit takes 0.3 seconds, during which the button still exists. The flag makes a second
    // press harmless: the exit is not restarted and the callback is not queued twice.
    if (leaving) return;
    leaving = true;
    if (menu) menu->setEnabled(false);
    fadeOutShade();
    const float W = winSize.width;
    const float H = winSize.height;
    // Ends an entrance that may still be running; otherwise two actions would move the panel at
    // once.
    panel->stopAllActions();
    // In a window 480 high the panel's centre goes down to 190 and then up to 720. There the lower
    // edge of a panel 438 high is at 501, out of view, before it is removed.
    panel->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(W / 2, H * 190 / 480)),
                                           eng::MoveTo::create(0.2f, eng::Vec2(W / 2, H * 720 / 480)),
                                           eng::CallFunc::create(this, callfunc_selector(SettingsDialog::removeFromParentT)),
                                           nullptr));
}

void SettingsDialog::removeFromParentT() {
    // The function is moved into a local first, because the removal may destroy this dialog and
    // its members with it. It can then still be called after the panel has gone.
    std::function<void()> whenClosed = std::move(closed);
    removeFromParentAndCleanup(true);
    if (whenClosed) whenClosed();
}

// Asks the music slider first and then the effects slider. Null means that the touch is on
// neither, or that the sliders have not been built yet.
VolumeSlider* SettingsDialog::sliderAt(eng::Touch* touch) const {
    for (VolumeSlider* slider : {musicSlider, effectsSlider}) {
        if (slider && slider->takesPoint(touch->getLocation())) return slider;
    }
    return nullptr;
}

bool SettingsDialog::touchBegan(eng::Touch* touch) {
    // One slider is dragged at a time. While a finger holds one, a second finger is passed on to
    // the base class even if it lands on the other slider. The first touch already moves the
    // slider to the finger, without waiting for a move.
    if (!dragged && !leaving) {
        if (VolumeSlider* slider = sliderAt(touch)) {
            dragged = slider;
            dragTouch = touch;
            slider->dragTo(touch->getLocation());
            return true;
        }
    }
    return BaseModeDialog::touchBegan(touch);
}

void SettingsDialog::touchMoved(eng::Touch* touch) {
    if (dragged && touch == dragTouch) {
        dragged->dragTo(touch->getLocation());
        return;
    }
    BaseModeDialog::touchMoved(touch);
}

void SettingsDialog::touchEnded(eng::Touch* touch) {
    if (dragged && touch == dragTouch) {
        // The sample is played on release, when the last dragged value has been applied, and so is
        // heard at the new volume. The music slider needs none.
        if (dragged == effectsSlider) AudioHelper::playEffect(SAMPLE_EFFECT, false);
        dragged = nullptr;
        dragTouch = nullptr;
        return;
    }
    BaseModeDialog::touchEnded(touch);
}

// A cancelled touch is treated as a release: the volume stays where the finger left it, and the
// drag is cleared so that the sliders can be taken again.
void SettingsDialog::touchCancelled(eng::Touch* touch) { touchEnded(touch); }
