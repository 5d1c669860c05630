#pragma once
// The round's first-use guides: the spotlight on the first special picture
// of each kind the player meets on screen, the one-picture guide over the
// special-item picker, and the spotlight on a tool bar button when an item
// is first worth using. Each guide holds the round (clock and touches) while
// it is open; the guides let the round go again themselves.

#include <functional>
#include <string>

#include "engine/core/Node.h"

class FindThingsWorld;
class FindToolBarView;
class GuanKa;
class NormalFind;

class RoundGuides : public eng::Node {
public:
    static RoundGuides* create();

    // The screen the guides open on, the board and the tool bar they point
    // at (none owned), and how to hold the round while a guide is open.
    void attach(eng::Node* screen, FindThingsWorld* board, FindToolBarView* toolBar, const NormalFind* round,
                std::function<void()> holdRound);

    // After every touch and when the clock starts: the first special picture
    // on screen whose guide was never shown gets it. Once per screen.
    void checkFirstDaoju(const std::string& levelId);
    // When the special-item picker has slid in: its guide, once ever.
    void daojuYinDaoTips(const GuanKa& level);
    // An item is worth using ("HUOYAN" the eye, "ADDTIME" the time item,
    // "SAOBA" the besom): the spotlight on its button.
    void jihuodaoju(const std::string& which);

    bool isFirstFindGuideShown() const { return firstFindGuideShown; }

private:
    eng::Node* screen = nullptr;
    FindThingsWorld* board = nullptr;
    FindToolBarView* toolBar = nullptr;
    const NormalFind* round = nullptr;
    std::function<void()> holdRound;
    bool firstFindGuideShown = false;
};
