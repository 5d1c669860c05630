#pragma once
// The first-level tutorial over the round screen of level 101, the first
// time it is played: a hint says to find the apple on an old-looking picture;
// from 4 s the apple can be tapped, from 5.2 s it rocks; a tap plays the
// closing effect and then the real round is built and started (events 31
// and 4).

#include "engine/core/Layer.h"
#include "engine/widgets/MenuFocus.h"

namespace eng {
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class OldGuideLayer : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -200;
    static constexpr float APPLE_ENABLED_AFTER = 4.0f;
    static constexpr eng::Vec2 APPLE_POSITION{455, 240};

    static OldGuideLayer* create();
    OldGuideLayer();
    ~OldGuideLayer() override;

    // The round screen's hook: over `round` at z 100 when the selected level
    // is 101 and the tutorial has not been shown; then it is marked shown.
    // True when the tutorial was added (the round waits for event 31).
    static bool addOverFirstRound(eng::Node* round);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void removeBg();
    void addHuioYanJingJing(eng::Node* apple);
    void menuItemImageOnClick(eng::Ref* sender);
    void ufoTakeOnOver();
    void removeAllNode();

    eng::Menu* getAppleMenu() const { return appleMenu; }

private:
    bool touchFree = true;
    eng::Size winSize;
    eng::Sprite* oldBackground = nullptr;
    eng::Node* effectHolder = nullptr;
    bool menuTracking = false;
    eng::MenuItem* tappedApple = nullptr;
    eng::Menu* appleMenu = nullptr;
    // Tab frames the apple once it can be tapped, Enter taps it.
    eng::MenuFocus keyFocus{this, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal};
};
