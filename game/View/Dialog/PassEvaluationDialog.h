#pragma once
// The level is cleared: the remaining time counts up, one to three stars
// fall in, the gold they earn counts up, then the buttons pop in and a girl
// cheers. Next (or OK) and close lead back to the map; after the last level
// next opens the game-over dialog instead.

#include <map>
#include <string>
#include <vector>

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class LabelTTF;
class Menu;
class Sprite;
}
class ExtMenuItemImage;
class GuanKa;

class PassEvaluationDialog : public BaseModeDialog {
public:
    // Which girl cheers: 0-5, drawn by the loading screen before each round.
    static int num;
    static constexpr const char* LAST_LEVEL = "305";

    static PassEvaluationDialog* create();
    PassEvaluationDialog();
    ~PassEvaluationDialog() override;

    // Grants the win (stars and their gold) and starts the show.
    void initialize(GuanKa* level, int leftSeconds);
    // The round's eleven analytics counts; sends the result event.
    void setBiData(const std::vector<int>& counts);

    void nextBtnOnClick(eng::Ref* sender);
    void closeBtnOnClick(eng::Ref* sender);
    void bgSpriteMovedCallBack();
    void timerNumberChange(eng::Node* counter);
    void playerStarAction();
    void playerGoldAction();
    void goldNumberChange(eng::Node* counter);
    void showBtnAction();
    void showBtnActionOnEnd();
    void playerOneGirl();
    void shrinkBG();
    void removeFromParentT();
    static std::vector<std::string> getGirlVector();

    int getStars() const;
    int getGoldWon() const { return goldWon; }
    bool isShowNextLevel() const { return showNextLevel; }
    eng::Node* getRootNode() const { return rootNode; }
    eng::LabelTTF* getTimeLabel() const { return timeLabel; }
    eng::LabelTTF* getGoldLabel() const { return goldLabel; }
    ExtMenuItemImage* getNextButton() const { return nextButton; }
    ExtMenuItemImage* getCloseButton() const { return closeButton; }

private:
    eng::Node* rootNode = nullptr;
    eng::Size dialogSize;
    bool girlExitsRight = true;
    eng::Sprite* bgSprite = nullptr;
    eng::LabelTTF* timeLabel = nullptr;
    eng::LabelTTF* goldLabel = nullptr;
    int leftSeconds = 0;
    std::map<std::string, int> result;
    bool showNextLevel = true;
    int goldWon = 0;

    GuanKa* level = nullptr;  // lives in the catalogue
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* nextButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
};
