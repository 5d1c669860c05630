#pragma once
// A bare screen that opens one reward game for a gift level, for trying the
// games without the world map (the desktop's --minigame). It logs what the
// map would hear: the game left with event 26 or closed without it, and
// whether the level is locked afterwards.

#include <string>

#include "View/MiniGame/RewardGames.h"
#include "engine/core/Scene.h"
#include "services/events/ComEventDispacher.h"

namespace eng {
class Layer;
}

class RewardGameTrialScene : public eng::Scene {
public:
    // Null when there is no level by that id. The level becomes the
    // selected one, so the prize is drawn from it.
    static RewardGameTrialScene* create(RewardGameKind kind, const std::string& levelId);
    // The first level of the gift mode in id order ("" when there is none).
    static std::string firstGiftLevel();

    RewardGameTrialScene(RewardGameKind kind, GuanKa* level);
    ~RewardGameTrialScene() override;

    void onEnter() override;
    void update(float dt) override;
    void rewardGameLeft();

    eng::Layer* getGame() const { return game.get(); }
    int getTimesLeft() const { return timesLeft; }

private:
    void report(const char* how);

    RewardGameKind kind;
    eng::RefPtr<GuanKa> level;
    eng::RefPtr<eng::Layer> game;  // while it runs
    int timesLeft = 0;
    bool heardEvent = false;
    EventSubscription subscription;  // last: removed before the other members go
};
