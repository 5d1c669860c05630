#pragma once
// The controller of a round on screen: owns the round model, builds the
// board view, the top bar, the tool bar and the effects layer, turns taps on
// the board into finds on the model and their answers into time and gold,
// uses the items, and ends the round with the pass or fault dialog. The
// board's touches, the feedback of a find, the decorations and the guides
// are parts of their own that it owns.

#include <memory>
#include <string>
#include <vector>

#include "View/FindCore/BoardScreen.h"
#include "services/host/BiTexts.h"
#include "engine/base/Ref.h"
#include "services/events/ComEventDispacher.h"

class FindCoreEffect;
class FindLeftTimeEffect;
class FindSceneTopView;
class FindThingsNode;
class FindThingsWorld;
class FindToolBarView;
class GuanKa;
class Item;
class NormalFind;
class RoundDecorations;
class RoundFeedback;
class RoundGuides;
class SpecitalItemComponent;

class FindLayer : public BoardScreen {
public:
    // How far a finger may move sideways on the board and still tap.
    static constexpr float TAP_SLOP = 20;

    // Takes ownership of the round.
    static FindLayer* create(const std::string& levelId, NormalFind* round);
    FindLayer(const std::string& levelId, NormalFind* round);
    ~FindLayer() override;
    bool init() override;

    // --- the board's touches and the effects layer ----------------------------------
    void boardTouchLifted() override;
    void boardTapped(FindThingsNode* picture) override;
    void boardTouchEnded() override;
    bool hasScreenCrack() const override;

    // --- used by the screen's parts -----------------------------------------
    void only_add_time(int const& seconds);
    void only_add_gold(int const& gold);
    void onlyPauseTime();
    void omlyResumeTime();
    void onlySetTouchEnabled();
    void pause();
    void resume();
    void stop();
    void showWin();
    void showLose();
    void showLosePanel();

    // --- event handlers --------------------------------------------------------
    void playerTimerFlyEffect();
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
    void checkFirstDaoju();
    void showPassDialog();
    void afterRewardDialog();
    void showItemIntroduce(eng::Node* item, bool* isLeiFeng);
    void pickerSlidIn();
    void showLosePanelLater();

    // --- read by the tests and the screen's parts --------------------------------
    NormalFind* getRound() const { return round.get(); }
    FindThingsWorld* getWorld() const { return world; }
    FindSceneTopView* getTopView() const { return topView; }
    FindToolBarView* getToolBar() const { return toolBar; }
    FindCoreEffect* getEffects() const { return effects; }
    bool isLoseShown() const { return loseShown; }
    // What the round counted for the analytics (the key use is the pass
    // dialog's to fill in).
    // The gold spent is what the items really cost (free guided uses none).
    MissionResultCounters getAnalytics() const;
    // The eleven analytics counters in their reporting order.
    std::vector<int> getBiData() const;

private:
    void handleTap(FindThingsNode* picture);
    void handleRight(FindThingsNode* picture, Item* item, int result);
    void handleWrong(FindThingsNode* picture);
    void applySpecialThing(const std::string& thing, FindThingsNode* picture);
    void updateScreen(int id, const std::string& item);
    void pointAtTarget();
    void winAfter(float seconds);
    void clearEffectsAtTheEnd();
    float boardOffset() const { return getTouchRoad().offset(); }

    eng::Size screenSize;
    std::unique_ptr<NormalFind> round;
    GuanKa* guanka = nullptr;
    std::string levelId;
    eng::RefPtr<RoundDecorations> decorations;
    eng::RefPtr<RoundFeedback> feedback;
    eng::RefPtr<RoundGuides> guides;
    FindThingsWorld* world = nullptr;
    FindToolBarView* toolBar = nullptr;
    FindSceneTopView* topView = nullptr;
    FindCoreEffect* effects = nullptr;
    FindLeftTimeEffect* timeEffect = nullptr;
    SpecitalItemComponent* specialPicker = nullptr;
    MissionResultCounters analytics;
    // The round was started from the first-level tutorial.
    bool guideMode = false;
    bool lastTapFoundAll = false;
    bool won = false;
    bool loseShown = false;
    EventSubscription subscription;  // last: removed before the other members go
};
