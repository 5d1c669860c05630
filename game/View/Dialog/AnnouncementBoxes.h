#pragma once
// Full-screen announcements on the map: a hidden level found (with its prize
// and how few players get there) and a new theme reached (its new pictures
// and how much harder it is). Each shows its parts step by step and closes
// with one button.

#include <string>

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
}
class ExtMenuItemImage;

class FindHiddenMissionBox : public BaseModeDialog {
public:
    static FindHiddenMissionBox* create();
    FindHiddenMissionBox();
    ~FindHiddenMissionBox() override;
    bool init() override;

    // How few players reach the hidden level of a theme ("" when not known).
    static std::string percentForTheme(const std::string& theme);

    void initialize();
    // Shows every part tagged `tag` ("1", "2", "3").
    void show(const std::string& tag);
    void tipsBtnOnClick(eng::Ref* sender);
    void removeFromParentT(eng::Ref* sender);

    void showStep1() { show("1"); }
    void showStep2() { show("2"); }
    void showStep3() { show("3"); }

    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getGoodButton() const { return goodButton; }
    const std::string& getGiftType() const { return giftType; }
    const std::string& getPercent() const { return percent; }

private:
    std::string giftType;
    std::string percent;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* goodButton = nullptr;
    bool closed = false;
};

class NewThemeOpenBox : public BaseModeDialog {
public:
    static NewThemeOpenBox* create();
    NewThemeOpenBox();
    ~NewThemeOpenBox() override;
    bool init() override;

    // How many new pictures a theme brings.
    static int newItemCount(const std::string& theme);

    void initialize(eng::Ref* target, eng::SEL_CallFunc selector);
    void showUI();
    void showButton();
    void removeFromParentT(eng::Ref* sender);

    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getGoButton() const { return goButton; }
    const std::string& getThemeId() const { return themeId; }
    int getItemCount() const { return itemCount; }

private:
    eng::Ref* callbackTarget = nullptr;  // not owned
    eng::SEL_CallFunc callbackSelector = nullptr;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* goButton = nullptr;
    std::string themeId;
    int itemCount = 0;
    bool closed = false;
};
