#pragma once
// The level-entry dialog a station tap opens: the level's title and the
// conditions to pass it, an info button for the rules of its kind of round,
// OK to play and close. While it is up the map hides its big markers.

#include <string>
#include <vector>

#include "View/Dialog/BaseComponent.h"
#include "View/Dialog/ExtBaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}
class ExtMenuItemImage;
class GuanKa;
class TaskMissionDialog;

// The panel of the entry dialog: background, texts and the three buttons.
class TaskMissionComponent : public BaseComponent {
public:
    // Rules box of the info button (IntroduceBoxDialog kinds).
    static constexpr int INTRO_ORDINARY = 2;
    static constexpr int INTRO_NUMBER = 3;
    static constexpr int INTRO_LINE = 4;
    static constexpr int INTRO_SECURITY = 5;

    static TaskMissionComponent* create();
    void initialize(GuanKa* level, TaskMissionDialog* owner);
    // Pops every hidden button in (or hides them all).
    void setMenuChaildDisplay(bool visible);

    void okBtnOnClick(eng::Ref* sender);
    void closeBtnOnClick(eng::Ref* sender);
    void infoBtnOnClick(eng::Ref* sender);

    // Which rules box a level's info button opens, and its picture.
    static int introKindFor(const GuanKa& level);
    static std::string infoPictureFor(int introKind);

    int getIntroKind() const { return introKind; }
    eng::Sprite* getBackground() const { return background; }
    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getOkButton() const { return okButton; }
    ExtMenuItemImage* getCloseButton() const { return closeButton; }
    ExtMenuItemImage* getInfoButton() const { return infoButton; }
    // The frames of the condition rows, top first.
    const std::vector<eng::Sprite*>& getConditionRows() const { return conditionRows; }

private:
    TaskMissionDialog* owner = nullptr;  // not owned
    int introKind = INTRO_ORDINARY;
    eng::Sprite* background = nullptr;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* okButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
    ExtMenuItemImage* infoButton = nullptr;
    std::vector<eng::Sprite*> conditionRows;
};

class TaskMissionDialog : public ExtBaseModeDialog {
public:
    static TaskMissionDialog* create();
    TaskMissionDialog();
    ~TaskMissionDialog() override;

    void initialize(GuanKa* level);
    void menuShow();
    // Builds the round for the level and starts it.
    void okBtnOnClick();
    void closeBtnOnClick();
    void toBi();
    void popIntroduceBoxDialog(eng::Node* node, int kind);
    void removeFromParentT();

    GuanKa* getLevel() const { return level; }
    TaskMissionComponent* getComponent() const { return component; }

private:
    GuanKa* level = nullptr;  // a catalogue record, not owned
    TaskMissionComponent* component = nullptr;
};
