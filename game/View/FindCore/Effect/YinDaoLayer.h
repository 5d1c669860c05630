#pragma once
// The spotlight guide: the screen goes dark except for a round hole over a
// tool bar button or a special picture. A tap inside the hole closes the
// guide and goes on to what lies under it; every other tap is eaten.

#include "engine/core/Layer.h"
#include "engine/widgets/ModalKeys.h"

namespace eng {
class Sprite;
}

class YinDaoLayer : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -1000;

    static YinDaoLayer* create();
    ~YinDaoLayer() override;
    bool init() override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;

    // The item guide over a tool bar button: n = 1 eye, 2 time, 3 besom.
    // Pauses the director until the guide closes.
    void jihuoAtPosition(const eng::Vec2& point, float scale, int n);
    // The first-find guide over a special picture (item 1, 2, 5, 6 or 15).
    void pauseAtPosition(const eng::Vec2& point, float scale, int itemId);
    // Lets the round take touches again, so the tap through the hole lands.
    void resume1(float dt);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch*) override {}

    const eng::Vec2& getHoleCentre() const { return holeCentre; }
    float getHoleRadius() const { return holeRadius; }

    // The dark overlay (black at 200 of 255) with the ring's opaque part
    // cut out; the ring is placed where the hole goes and is not shown itself.
    static eng::Node* buildOverlay(const eng::Size& size, eng::Sprite* ring);

private:
    void close();

    eng::Size windowSize;
    eng::Vec2 holeCentre{-200, -200};
    float holeRadius = 0;
    bool pausedDirector = false;
    // Enter or Escape closes the guide; the button under it is then one Tab away.
    eng::ModalKeys keys{[this] { close(); }, [this] { close(); }};
};
