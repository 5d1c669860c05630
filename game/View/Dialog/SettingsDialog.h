#pragma once
// The settings panel of the start menu's gear: the music and sound-effect
// volumes (each a slider with − and + steps), the calm screen and the
// language. Every change is kept in the player record and heard or seen at
// once; the close button (or Escape) puts the panel away.

#include <functional>
#include <string>

#include "View/Dialog/BaseModeDialog.h"

class ExtMenuItemImage;
class VolumeSlider;

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class SettingsDialog : public BaseModeDialog {
public:
    static SettingsDialog* create();
    // `closed` is called when the panel has gone.
    void initialize(std::function<void()> closed);

    // A finger on a slider drags it; every other touch goes to the buttons.
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void musicDown(eng::Ref* sender);
    void musicUp(eng::Ref* sender);
    void effectsDown(eng::Ref* sender);
    void effectsUp(eng::Ref* sender);
    void calmOnClick(eng::Ref* sender);
    void chineseOnClick(eng::Ref* sender);
    void englishOnClick(eng::Ref* sender);
    void closeOnClick(eng::Ref* sender);

    eng::Sprite* getPanel() const { return panel; }
    VolumeSlider* getMusicSlider() const { return musicSlider; }
    VolumeSlider* getEffectsSlider() const { return effectsSlider; }
    ExtMenuItemImage* getCalmButton() const { return calmButton; }
    ExtMenuItemImage* getCloseButton() const { return closeButton; }
    ExtMenuItemImage* getChineseButton() const { return chineseButton; }
    ExtMenuItemImage* getEnglishButton() const { return englishButton; }

private:
    void addVolumeRow(const char* textKey, float y, VolumeSlider*& slider, int percent, eng::SEL_MenuHandler down,
                      eng::SEL_MenuHandler up, std::function<void(int)> changed);
    void addCalmRow(float y);
    void addLanguageRow(float y);
    void choose(const std::string& language);
    void showChosenLanguage();
    void showMenuButtons();
    void removeFromParentT();
    VolumeSlider* sliderAt(eng::Touch* touch) const;

    std::function<void()> closed;
    eng::Sprite* panel = nullptr;
    eng::Menu* menu = nullptr;
    VolumeSlider* musicSlider = nullptr;
    VolumeSlider* effectsSlider = nullptr;
    ExtMenuItemImage* calmButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
    ExtMenuItemImage* chineseButton = nullptr;
    ExtMenuItemImage* englishButton = nullptr;
    eng::Node* languageNote = nullptr;
    // The slider a finger is dragging, and that finger.
    VolumeSlider* dragged = nullptr;
    eng::Touch* dragTouch = nullptr;
    bool leaving = false;
};
