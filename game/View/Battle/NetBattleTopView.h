#pragma once
// The battle's top bar: both players' pictures and find counts ("n/9"), the
// three target views of the round and the battle clock under them, and the
// bar's own effects when a stool goes out or comes in. The opponent's count
// follows the host's messages (events 43 and 44); when it reaches the end
// the bar tells its owner, which ends the battle.

#include <functional>
#include <vector>

#include "services/events/ComEventDispacher.h"
#include "engine/core/Node.h"

class FindThingsTtfView;
class NetBattleTimeView;
class NormalFind;

namespace eng {
class LabelTTF;
class Sprite;
}  // namespace eng

class NetBattleTopView : public eng::Node {
public:
    // Bar effects by tag: the stool the player sent, the one the opponent sent.
    static constexpr int SENT_STOOL_TAG = 50;
    static constexpr int RECEIVED_STOOL_TAG = 100;

    // The round is not owned.
    static NetBattleTopView* create(NormalFind* round);
    explicit NetBattleTopView(NormalFind* round);
    ~NetBattleTopView() override;
    bool init() override;

    // Called once when the opponent's count reaches the end.
    void setOpponentFinishedHandler(std::function<void()> handler) { opponentFinished = std::move(handler); }

    void myScorePlus();
    void myScoreWrong();
    void EnemyScorePlus();   // event 43
    void EnemyScoreWrong();  // event 44
    void UpdateEnemyScore();
    // Shows the round's three slots; the one the Lei Feng picture completed plays its effect.
    void updateFindingThings();
    void checkLianji();
    int getLeftTime() const;
    // Event 45: records the clock's time left for both players.
    void getLeftTimeToJNI();
    void showIPushGlue();
    void showEnemyPushGlue();
    void EnemyGlueOver();
    // The battle is over: the clock stops and the counts no longer change.
    void stopBattle();

    NetBattleTimeView* getClock() const { return clock; }
    int getMyCount() const { return myCount; }
    int getEnemyCount() const { return enemyCount; }
    eng::LabelTTF* getMyLabel() const { return myLabel; }
    eng::LabelTTF* getEnemyLabel() const { return enemyLabel; }
    eng::Sprite* getBar() const { return bar; }
    // The opponent's picture frame, where a sent stool flies to.
    eng::Sprite* getEnemyHead() const { return enemyHead; }
    const std::vector<FindThingsTtfView*>& getTargetViews() const { return targetViews; }

private:
    eng::Sprite* addHead(float x);
    eng::LabelTTF* addCountLabel(float x);

    NormalFind* round;
    NetBattleTimeView* clock = nullptr;
    int myCount = 0;
    int enemyCount = 0;
    bool stopped = false;
    eng::Sprite* bar = nullptr;
    eng::Sprite* enemyHead = nullptr;
    eng::LabelTTF* myLabel = nullptr;
    eng::LabelTTF* enemyLabel = nullptr;
    std::vector<FindThingsTtfView*> targetViews;
    std::function<void()> opponentFinished;
    EventSubscription subscription;  // last: removed before the other members go
};
