#pragma once
// The controller of a round on screen: owns the round model, builds the
// board view, the top bar, the tool bar and the effects layer, turns touches
// into taps on the model and the answers into time, gold, sounds and
// effects, and ends the round with the pass or fault dialog.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "View/FindCore/BoardTouchRoad.h"
#include "View/FindCore/Effect/EffectsHost.h"
#include "engine/base/Array.h"
#include "engine/core/Layer.h"

class FindCoreEffect;
class FindLeftTimeEffect;
class FindSceneTopView;
class FindThingsNode;
class FindThingsWorld;
class FindToolBarView;
class GuanKa;
class NormalFind;
class SpecitalItemComponent;

class FindLayer : public eng::Layer, public BoardTouchListener, public EffectsHost {
public:
    // How far a finger may move sideways on the board and still tap.
    static constexpr float TAP_SLOP = 20;

    // Takes ownership of the round.
    static FindLayer* create(const std::string& levelId, bool unused, NormalFind* round);
    FindLayer(const std::string& levelId, bool unused, NormalFind* round);
    ~FindLayer() override;
    bool init() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    // Turning touches off under a held finger forgets that touch.
    void setTouchEnabled(bool enabled) override;
    void onExit() override;

    // --- the board's touches and the effects layer -------------------------------
    bool boardPointHidden(const eng::Vec2& worldPoint) const override;
    void boardTouchLifted() override;
    void boardTapped(FindThingsNode* picture) override;
    void boardTouchEnded() override;
    void setBoardDragFactor(float factor) override { touchRoad.setDragFactor(factor); }
    bool hasScreenCrack() const override { return !crackEffects.empty(); }

    // --- used by the screen's parts -----------------------------------------
    void only_add_time(int const& seconds);
    void only_add_gold(int const& gold);
    void onlyPauseTime();
    void omlyResumeTime();
    void onlySetTouchEnabled();
    void onlyResumeTouch();
    void pause();
    void resume();
    void stop();
    void showWin();
    void showLose();
    void showLosePanel();

    // --- event handlers --------------------------------------------------------
    void playerTimerFlyEffect();
    void backFromFront();
    void showPause();
    void showShop();
    void showShopOnClick();
    void closeShop();
    void clearBadEffect();
    void showFireEye();
    void firstLevelAfterApple();
    void useDaoJuU235();
    void useDaoJuLeiFeng();
    void jihuodaoju(eng::Ref* name);

    // --- steps of the round ------------------------------------------------------
    void initliaze();
    void resumeFirst();
    void setDragRect(float width);
    void click_right_effect(int gold, int time);
    void checkSpecialThing(const std::string& thing);
    void updateScreen(int id, const std::string& item);
    void checkFirstDaoju();
    void daojuYinDaoTips();
    void rightEffectOnComplete();
    void goldEffectOver();
    void playerTimerStarEffect(eng::Node* clock);
    void showPassDialog();
    void afterRewardDialog();
    void windLeafOver();
    void sandOver();
    void crackOver(eng::Node* crack);
    void showItemIntroduce(eng::Node* item, bool* isLeiFeng);
    void pickerSlidIn();
    void showLosePanelLater();

    // --- read by the tests and the screen's parts --------------------------------
    NormalFind* getRound() const { return round; }
    FindThingsWorld* getWorld() const { return world; }
    FindSceneTopView* getTopView() const { return topView; }
    FindToolBarView* getToolBar() const { return toolBar; }
    FindCoreEffect* getEffects() const { return effects; }
    bool isLoseShown() const { return loseShown; }
    bool isMoved() const { return touchRoad.isMoved(); }
    const eng::Rect& getDragRect() const { return touchRoad.getTouchArea(); }
    const BoardTouchRoad& getTouchRoad() const { return touchRoad; }
    // The eleven analytics counters in their reporting order.
    std::vector<int> getBiData() const;

    // Open screen cracks, until each reports its end.
    std::vector<eng::Node*> crackEffects;

private:
    void addBackground();
    void addDecoration();
    void startWindLeaf();
    void startSand();
    void handleTap();
    void handleRight(int result);
    void handleWrong();
    void showSuccessEffect();
    void flyClock(const eng::Vec2& from, float duration, bool bezierThirds);
    void flyGold();
    float boardOffset() const { return touchRoad.offset(); }
    void popInPictures();
    void showNewTargets();
    void pointAtTarget();
    eng::Vec2 pictureInBoard(FindThingsNode* view) const;
    eng::Vec2 pictureInLayer(FindThingsNode* view) const;

    eng::Size screenSize;
    bool guideMode = false;
    GuanKa* guanka = nullptr;
    SpecitalItemComponent* specialPicker = nullptr;
    FindThingsWorld* world = nullptr;
    BoardTouchRoad touchRoad{TAP_SLOP, *this};
    FindThingsNode* picked = nullptr;  // the picture being tapped, during the tap only
    FindToolBarView* toolBar = nullptr;
    FindSceneTopView* topView = nullptr;
    std::unique_ptr<NormalFind> roundOwner;
    NormalFind* round = nullptr;
    FindCoreEffect* effects = nullptr;
    FindLeftTimeEffect* timeEffect = nullptr;
    eng::Array* rightEffects = nullptr;
    eng::Node* windLeafEffect = nullptr;
    eng::Node* sandEffect = nullptr;
    std::string levelId;
    std::vector<eng::Node*> flyingGold;
    bool lastTapFoundAll = false;
    bool won = false;

    // Analytics counters.
    std::int32_t biItemGold = 0;
    std::int32_t biEyeUses = 0;
    std::int32_t biTimeUses = 0;
    std::int32_t biBesomUses = 0;
    std::int32_t biLeiFengUses = 0;
    std::int32_t biAtomUses = 0;
    std::int32_t biGiftGold = 0;
    std::int32_t biGiftKeys = 0;
    std::int32_t biGiftLives = 0;
    std::int32_t biGiftAtoms = 0;
    std::int32_t biGiftLeiFeng = 0;

    bool guideShown = false;
    bool loseShown = false;
};
