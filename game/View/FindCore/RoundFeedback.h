#pragma once
// What the round shows and plays in answer to a find: the reward numbers
// rising over the picture, the found effect with its combo or speed label,
// the clock and the coin flying to the bars, and what a special picture
// does on screen. It draws on the round screen and over the board; the
// rules (how much time and gold) stay with the round controller.

#include <string>
#include <vector>

#include "engine/core/Node.h"

class FindCoreEffect;
class FindSceneTopView;
class FindThingsNode;
class FindThingsWorld;
class FindToolBarView;

namespace eng {
class Array;
}

class RoundFeedback : public eng::Node {
public:
    static RoundFeedback* create();
    RoundFeedback();
    ~RoundFeedback() override;

    // The screen drawn on and the parts pointed at; none of them owned.
    void attach(eng::Node* screen, FindThingsWorld* board, FindCoreEffect* effects, FindSceneTopView* topView,
                FindToolBarView* toolBar);

    // The gold and the seconds a find gave, rising over its picture.
    void click_right_effect(FindThingsNode* picture, int gold, int seconds);
    // The found effect at the picture: plain, or with the combo count, the
    // godlike or the very-fast label, each with its sound.
    void showSuccessEffect(FindThingsNode* picture, int comboCount, int speedGrade);
    // What a special picture does on screen (its sound and effect); other
    // things show nothing.
    void playSpecialPicture(const std::string& thing, FindThingsNode* picture, float offset);
    // A clock flying from `from` (screen space) to the top bar's clock in
    // `seconds`, or at the pace of its distance when seconds is 0.
    void flyClock(const eng::Vec2& from, float seconds);

    bool hasScreenCrack() const { return !crackEffects.empty(); }

    // Ends of the animations.
    void rightEffectOnComplete();
    void goldEffectOver();
    void playerTimerStarEffect(eng::Node* clock);
    void crackOver(eng::Node* crack);

private:
    void keepReadable(eng::Node* number) const;
    void flyGold(FindThingsNode* from);
    eng::Vec2 pictureInBoard(FindThingsNode* picture) const;
    eng::Vec2 pictureOnScreen(FindThingsNode* picture) const;

    eng::Node* screen = nullptr;
    FindThingsWorld* board = nullptr;
    FindCoreEffect* effects = nullptr;
    FindSceneTopView* topView = nullptr;
    FindToolBarView* toolBar = nullptr;
    eng::Array* rightEffects = nullptr;  // retained; the found effects, oldest first
    std::vector<eng::Node*> flyingGold;   // children of the screen, oldest first
    std::vector<eng::Node*> crackEffects;  // open screen cracks
};
