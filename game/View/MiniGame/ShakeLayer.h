#pragma once
// The shake reward game: a second after it opens it listens to the
// accelerometer; the first strong shake rocks the phone picture and then
// hands out the prize through the reward dialog, whose OK ends the game.
//
// What counts as a shake is the change between two successive samples,
// more than 1.5 g and less than 10 g, and at most one shake is accepted per
// clock second; the previous sample and the second of the last accepted
// shake are kept for the whole run, shared by every shake game.

#include "View/Dialog/BaseModeDialog.h"
#include "data/GuanKa.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class ShakeLayer : public BaseModeDialog {
public:
    static constexpr double MIN_SHAKE_G = 1.5;
    static constexpr double MAX_SHAKE_G = 10;
    static constexpr float LISTEN_DELAY = 1.0f;
    static constexpr int PHONE_TAG = 3;

    static ShakeLayer* create();
    ShakeLayer();
    ~ShakeLayer() override;

    bool init() override;
    void initialize(GuanKa* level);
    // Builds the screen; the opener calls it after create.
    void checkUIView();

    void updataShakeEnable(float dt);
    void didAccelerate(const eng::Acceleration& acceleration) override;
    void shakeAnimation();
    void showWin(eng::Node* node);
    void QuitCallBack();
    void pauseCallBack(eng::Ref* sender);

    bool isWon() const { return won; }
    eng::Menu* getCloseMenu() const { return closeMenu; }
    GuanKa* getLevel() const { return level.get(); }

    // The change between `sample` and the run's previous sample (the first
    // sample ever is compared with itself), in g; the sample then becomes
    // the previous one.
    static double changeFromPrevious(const eng::Acceleration& sample);
    // Whether a change at whole clock second `second` is a shake to accept
    // (it is then remembered as the last accepted shake).
    static bool acceptShake(double change, long long second);
    // Forgets the run's previous sample and last shake (a fresh run).
    static void forgetShakes();

private:
    bool won = false;
    eng::RefPtr<GuanKa> level;
    eng::Menu* closeMenu = nullptr;  // a child, until the win clears the screen

    struct RunMemory {
        bool hasPrevious = false;
        double x = 0, y = 0, z = 0;
        long long lastShakeSecond = 0;
    };
    static RunMemory memory;
};
