#pragma once
// The scratch-card reward game. The prize is drawn (not yet granted) when
// the card opens and written on the card's back; the player rubs the cover
// off with a finger. Rubbed places are kept as a sparse list of points at
// least ten cover pixels apart; once fifty are counted the prize is
// revealed, granted two seconds later and shown in the reward dialog.
//
// Counting starts only with a rub on an opaque pixel of the cover, so
// rubbing its transparent margins erases but never counts. Closing the card
// after it was rubbed still grants the prize.

#include <vector>

#include "View/MiniGame/RewardGameFrame.h"
#include "data/GuanKa.h"
#include "engine/core/Image.h"
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class RenderTexture;
class Sprite;
}  // namespace eng

class TakeoffLayer : public eng::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = -128;
    static constexpr int REVEAL_COUNT = 50;
    static constexpr float REVEAL_DELAY = 2;
    static constexpr float HAND_HINT_DELAY = 5;
    // A kept point swallows rubs this close to it on both axes.
    static constexpr int KEPT_POINT_REACH = 9;

    struct CoverPoint {
        int x = 0, y = 0;
    };

    static TakeoffLayer* create();
    TakeoffLayer();
    ~TakeoffLayer() override;

    bool init() override;
    void initialize(GuanKa* level);

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    // Screen point -> cover pixel (y counted up from the cover's lower edge).
    CoverPoint toCoverPixel(const eng::Vec2& point) const;
    // Whether the cover is opaque (alpha not 0) at a cover pixel.
    bool isInPixel(int px, int py) const;
    // Counts the rubbed place when no kept point is near it.
    void checkPoint(const eng::Vec2& point);
    // Rubs the cover away under the brush at `point` (the off-screen point
    // (-100, -100) draws the whole cover instead).
    void eraseTexture(const eng::Vec2& point);

    void closeCallBack(eng::Ref* sender);
    void quickCallBack();

    // For the tests and the trial scene.
    int getScratchCount() const { return scratchCount; }
    const std::vector<CoverPoint>& getScratchPoints() const { return scratchPoints; }
    bool isRevealed() const { return revealed; }
    bool isPrizeOwed() const { return prizeOwed; }
    const Gift& getPrize() const { return prize; }
    eng::Sprite* getCover() const { return cover.get(); }
    eng::RenderTexture* getScratchSurface() const { return scratchSurface; }
    eng::Menu* getCloseMenu() const { return closeMenu.menu(); }
    GuanKa* getLevel() const { return level.get(); }

private:
    void initUIView();
    void initErase();
    void addhandTips();
    void playGuaGuaSound();
    void delayTimeCall();
    void grantPrize();

    eng::Image coverPixels;
    std::vector<CoverPoint> scratchPoints;
    reward_game::CloseMenuTouch closeMenu;
    bool prizeOwed = false;
    bool handHintAllowed = true;
    bool scratchSoundAllowed = true;
    eng::Size winSize;
    eng::RenderTexture* scratchSurface = nullptr;  // a child
    eng::RefPtr<eng::Sprite> brush;  // drawn only into the surface
    eng::RefPtr<eng::Sprite> cover;  // drawn only into the surface
    int scratchCount = 0;
    bool revealed = false;
    bool hasPrize = false;
    Gift prize;
    eng::RefPtr<GuanKa> level;
};
