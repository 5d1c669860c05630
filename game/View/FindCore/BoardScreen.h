#pragma once
// The layer of a screen that is played on a round's board: the round's
// controller and the online battle's screen both derive from it. It owns the
// board's touch road and is the engine's touch delegate for it, so the
// engine's touches reach the road the same way on both screens, a touch held
// when touches are turned off (or the screen leaves the stage) is forgotten,
// a picture under a target hint on the screen cannot be picked, and the
// effects layer's glue slows the road's drag.
//
// It is a base class rather than a helper object: the engine hands touches
// to the layer's own virtual methods, so a helper would still leave every
// screen forwarding them one by one. What each screen does with a touch
// (its slop, its tap, what it hears when the finger lifts) stays in that
// screen.

#include "View/FindCore/BoardTouchRoad.h"
#include "View/FindCore/Effect/EffectsHost.h"
#include "engine/core/Geometry.h"
#include "engine/core/Input.h"
#include "engine/core/Layer.h"

class NormalFind;

class BoardScreen : public eng::Layer, public BoardTouchListener, public EffectsHost, public eng::DesktopInputDelegate {
public:
    ~BoardScreen() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;
    // Priority 0, not swallowing: dialogs and guides over the board come first.
    void registerWithTouchDispatcher() override;
    // Turning touches off under a held finger forgets that touch.
    void setTouchEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;

    // On the desktop the wheel, the arrow keys and Page Up/Down slide the
    // board (a notch, a step, most of a screen) while it takes touches.
    static constexpr float WHEEL_STEP = 120;
    static constexpr float ARROW_STEP = 100;
    static constexpr float PAGE_SHARE = 0.8f;  // of the screen's width
    void wheelScrolled(const eng::Vec2& at, float steps) override;
    void navigationKeyPressed(eng::NavigationKey key) override;

    // A picture under a target hint cannot be seen: a tap there finds
    // nothing and costs nothing while the hint is on screen.
    bool boardPointHidden(const eng::Vec2& worldPoint) const override;
    void setBoardDragFactor(float factor) override { touchRoad.setDragFactor(factor); }

    // --- read by the tests ---------------------------------------------------
    const BoardTouchRoad& getTouchRoad() const { return touchRoad; }
    const eng::Rect& getDragRect() const { return touchRoad.getTouchArea(); }
    bool isMoved() const { return touchRoad.isMoved(); }
    float getDragFactor() const { return touchRoad.getDragFactor(); }

protected:
    // The slop is how far a finger may move sideways on this screen's board
    // and still tap.
    explicit BoardScreen(float tapSlop);

    // The layer becomes `layerSize`; the board takes touches from 40 points
    // above the layer's bottom, `touchHeight` tall and as wide as the layer,
    // and snaps back within `snapWidth`.
    void setBoardArea(const eng::Size& layerSize, float touchHeight, float snapWidth);

    BoardTouchRoad& road() { return touchRoad; }

    // After a find filled new target slots: their texts ("name×count") in a
    // short target hint at z, which hides what lies under its panel.
    void showNewTargets(NormalFind& round, int z);

private:
    BoardTouchRoad touchRoad;
};
