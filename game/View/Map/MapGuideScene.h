#pragma once
// The first-visit guide: a book page over the world map. A tap or a quick
// swipe on the left part of the screen, or ten seconds of waiting, turns the
// page once; then the stations grow in, the map zooms on the first level and
// the map's music starts.

#include "engine/core/Layer.h"
#include "engine/widgets/ModalKeys.h"

class MapGuideScene : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -128;
    static constexpr int TURN_AFTER_TICKS = 10;
    // Touches right of this x do nothing.
    static constexpr float PAGE_EDGE_X = 400.0f;
    static constexpr float SWIPE_STEP = 10.0f;

    static MapGuideScene* create();
    MapGuideScene();
    ~MapGuideScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void menuItemOnClick(eng::Ref* sender);
    void updatetime(float dt);
    void turnPagePlayeCompletedCallback();
    void playEDefaultMusic();

    bool isPageTurned() const { return pageTurned; }
    int getTicks() const { return ticks; }

private:
    // The book's pages as the page scene draws them: their middles this far
    // left and right of the window's, this wide, their tops and feet this
    // far from its middle.
    static constexpr float PAGE_CENTRE_OFFSET = 105, PAGE_WIDTH = 180;
    static constexpr float PAGE_TOP_ABOVE_MIDDLE = 170, PAGE_FOOT_BELOW_MIDDLE = 150;
    void addPageWords(const eng::Size& win);

    bool pageTurned = false;
    int ticks = 0;
    // Enter turns the page as a tap does.
    eng::ModalKeys keys{[this] { menuItemOnClick(nullptr); }};
};
