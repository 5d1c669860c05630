#pragma once
// The level is failed: the conditions with a tick or a cross, the lives
// left, a sad girl and a breaking heart. Again plays the level once more (or
// opens the lives dialog when none are left); close goes back to the map.

#include <string>
#include <vector>

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}
class ExtMenuItemImage;
class GuanKa;

class FaultEvaluationDialog : public BaseModeDialog {
public:
    // Which girl is sad: 0-3, drawn by the loading screen before each round.
    static int num;
    static constexpr int HEART_TAG = 123;

    static FaultEvaluationDialog* create();
    FaultEvaluationDialog();
    ~FaultEvaluationDialog() override;

    // `failed[i]` is true when condition i was not met.
    void initialize(const std::vector<std::string>& conditionTexts, const std::vector<bool>& failed);
    // The failed level; the selected level when none is given.
    void setLevel(GuanKa* level);
    void setBiData(const std::vector<int>& counts);

    void againBtnOnClick(eng::Ref* sender);
    void closeBtnOnClick(eng::Ref* sender);
    void showMenuChaildDisplay();
    void playerOneGirl();
    void shrinkBG();
    void shrinkBG2();
    void removeFromParentT();
    void removeFromParentT2();
    void LifeUpingDialogCallBack();
    static std::vector<std::string> getGirlVector();

    eng::Node* getRootNode() const { return rootNode; }
    eng::Sprite* getPanel() const { return bgSprite; }
    eng::Menu* getMenu() const { return menu; }
    // The tick or cross picture of each condition row, in order.
    const std::vector<std::string>& getRowIcons() const { return rowIcons; }

private:
    void walkOffThen(eng::SEL_CallFunc next);
    GuanKa* currentLevel() const;

    eng::Node* rootNode = nullptr;
    eng::Size dialogSize;
    bool girlExitsRight = true;
    eng::Sprite* bgSprite = nullptr;

    GuanKa* level = nullptr;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* againButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
    std::vector<std::string> rowIcons;
};
