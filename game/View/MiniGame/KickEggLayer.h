#pragma once
// The golden-egg reward game: three eggs, each tap cracks the tapped egg
// further, the first egg to take its third tap breaks and yields the prize;
// a second later the other two break by themselves and show what they would
// have held. The prize goes to the reward dialog; its OK ends the game.
//
// Each egg keeps its state in its tag (TAG_WHOLE ... TAG_BROKEN).

#include <vector>

#include "View/MiniGame/RewardGameFrame.h"
#include "data/GuanKa.h"
#include "engine/core/Layer.h"
#include "engine/widgets/MenuFocus.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class KickEggLayer : public eng::LayerColor {
public:
    static constexpr int TAG_WHOLE = 1;
    static constexpr int TAG_CRACKED_ONCE = 2;
    static constexpr int TAG_CRACKED_TWICE = 3;
    static constexpr int TAG_BROKEN = 4;
    static constexpr int TOUCH_PRIORITY = -128;
    static constexpr float HAND_HINT_DELAY = 5;
    static constexpr const char* SHEET = "kick_egg_pic.plist";

    static KickEggLayer* create();
    KickEggLayer();
    ~KickEggLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The reward level that opened the game (none from the little map).
    void initialize(GuanKa* level);

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void closeCallBack(eng::Ref* sender);
    void QuitCallBack();

    // For the tests and the trial scene.
    eng::Sprite* getLeftEgg() const { return leftEgg; }
    eng::Sprite* getMiddleEgg() const { return middleEgg; }
    eng::Sprite* getRightEgg() const { return rightEgg; }
    eng::Menu* getCloseMenu() const { return closeMenu.menu(); }
    bool isFinished() const { return finished; }
    const std::vector<Gift>& getPrizes() const { return prizes; }
    GuanKa* getLevel() const { return level.get(); }

private:
    eng::Sprite* createSprite();
    void initUIView();
    void addhandTips();
    void runSuiAction(eng::Sprite* egg);
    // The shell bursting where the egg stood; returns the burst node.
    eng::Node* smashAt(const eng::Vec2& where);
    // The picture of a prize popping up with a bounce.
    eng::Sprite* bouncingPrize(const Gift& prize);
    void rewordViewCome();
    void otherEggPoSui();
    void rewardViewAfterCome();

    bool handHintAllowed = true;
    reward_game::CloseMenuTouch closeMenu;
    eng::Size winSize;
    eng::Sprite* leftEgg = nullptr;  // children
    eng::Sprite* middleEgg = nullptr;
    eng::Sprite* rightEgg = nullptr;
    std::vector<Gift> prizes;
    eng::RefPtr<GuanKa> level;
    bool finished = false;
    // Escape is the close button; Tab frames it, Enter presses it.
    eng::MenuFocus keyFocus{this, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal};
};
