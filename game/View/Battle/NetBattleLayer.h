#pragma once
// The online battle's screen, in place of the round controller: the same
// board, touch road, tool bar (eye, glue, broom) and feedback of a find as a
// round, with the battle's top bar and clock. Finds count for the player and
// go to the opponent; quick runs and the glue send stools, which stick to
// the board and slow its drag until they wear off or the broom sweeps them.
// The battle ends when either count reaches 9 or the clock runs out; every
// end sends one score report and goes back to the start menu.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "View/Battle/QuickFindRun.h"
#include "View/FindCore/BoardScreen.h"
#include "services/events/ComEventDispacher.h"
#include "engine/base/Ref.h"

class FindCoreEffect;
class FindThingsNode;
class FindThingsWorld;
class FindToolBarView;
class NetBattleTopView;
class NormalFind;
class RoundFeedback;

class NetBattleLayer : public BoardScreen {
public:
    // A battle board starts dragging sooner than a round's.
    static constexpr float TAP_SLOP = 10;
    static constexpr float STOOL_DRAG_FACTOR = 0.2f;
    static constexpr float OPENING_SECONDS = 4.5f;
    static constexpr int BROOM_GOLD = 180;

    enum class End { None, PlayerFinished, OpponentFinished, TimeUp };

    // Takes ownership of the round.
    static NetBattleLayer* create(NormalFind* round);
    explicit NetBattleLayer(NormalFind* round);
    ~NetBattleLayer() override;
    bool init() override;

    // --- the board's touches and the effects layer ----------------------------
    void boardTapped(FindThingsNode* picture) override;
    bool hasScreenCrack() const override { return false; }

    // --- steps and event handlers ------------------------------------------------
    void resumeFirst();
    void removeStars();
    void setDragRect(float width);
    void showFireEye();                // event 27
    void sendEnemyJiaoshui();          // event 47
    void readyToShowStool();           // event 48
    void showStool();
    void glueEffectOver();
    void clearJiaoshui();              // event 24
    void besomOver();
    void replaceSceneToBattleScene();  // event 46

    // The wall clock that times quick finds (seconds); tests set their own.
    void setWallClock(std::function<std::int32_t()> clock) { wallClock = std::move(clock); }

    // --- read by the tests ---------------------------------------------------------
    NormalFind* getRound() const { return round.get(); }
    FindThingsWorld* getWorld() const { return world; }
    NetBattleTopView* getTopView() const { return topView; }
    FindToolBarView* getToolBar() const { return toolBar; }
    std::size_t getStoolCount() const { return stools.size(); }
    const QuickFindRun& getQuickFinds() const { return quickFinds; }
    End getEnd() const { return end; }

private:
    void buildScreen();
    void handleTap(FindThingsNode* picture);
    void handleWrong(FindThingsNode* picture);
    void checkLianJiNET(FindThingsNode* picture);
    void endBattle(End how);
    void takeDown();

    std::unique_ptr<NormalFind> round;
    eng::Size screenSize;
    FindThingsWorld* world = nullptr;
    FindToolBarView* toolBar = nullptr;
    NetBattleTopView* topView = nullptr;
    FindCoreEffect* effects = nullptr;
    eng::RefPtr<RoundFeedback> feedback;
    std::vector<eng::Node*> stools;
    std::vector<eng::Node*> brooms;
    QuickFindRun quickFinds;
    std::function<std::int32_t()> wallClock = [] { return static_cast<std::int32_t>(std::time(nullptr)); };
    End end = End::None;
    EventSubscription subscription;  // last: removed before the other members go
};
