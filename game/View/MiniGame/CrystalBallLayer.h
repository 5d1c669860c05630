#pragma once
// The crystal-ball reward game: a ball inside slowly turning star rings;
// one quick stroke across the ball (two successive touch samples both on
// the ball and more than 10 points apart) wins the prize, shown in the
// reward dialog. Slow wiping and taps never win.

#include "View/MiniGame/RewardGameFrame.h"
#include "data/GuanKa.h"
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class CrystalBallLayer : public eng::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = -200;
    static constexpr float MIN_STROKE_STEP = 10;
    static constexpr float HAND_HINT_DELAY = 5;
    static constexpr float REWARD_DELAY = 0.1f;
    static constexpr int TITLE_TAG = 3;

    static CrystalBallLayer* create();
    CrystalBallLayer();
    ~CrystalBallLayer() override;

    bool init() override;
    void initialize(GuanKa* level);
    // Builds the screen; the opener calls it after create (and initialize).
    void addUIPictue();

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;
    void onExit() override;

    void addRewardLevel(eng::Ref* sender);
    void updateUIView();
    void QuitCallBack();
    void pauseCallBack(eng::Ref* sender);

    // For the tests and the trial scene.
    eng::Sprite* getBall() const { return ball.get(); }
    eng::Menu* getCloseMenu() const { return closeMenu.get(); }
    bool isWon() const { return won; }
    GuanKa* getLevel() const { return level.get(); }

private:
    void addhandTips();
    void dropTracking();

    eng::RefPtr<eng::Menu> closeMenu;
    eng::Size winSize;
    reward_game::CloseMenuTouch closeTouch;
    eng::RefPtr<eng::Sprite> ball;
    eng::RefPtr<GuanKa> level;
    bool won = false;
    bool touchFree = true;
    int trackedTouch = -1;      // the finger being followed while !touchFree
    bool rewarding = false;     // the winning stroke was seen
};
