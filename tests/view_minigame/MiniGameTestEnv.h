/*
 * Sets up a repeatable run for a reward game and records what the game sends out. SetUp fixes the
 * level, the clock and the random seed before it hangs up the recorders, so that a test sees the
 * same run every time. A test then starts a game on the scene, plays it through touches and
 * frames, and compares the recorded notices, events and stock with what it expects. TearDown takes
 * the game down while the recorders can still hear it.
 */
#pragma once
// Shared set-up of the reward-game tests: the dialog tests' headless engine
// with the shipped content, gift level 115 selected and open, the run's
// shake memory forgotten, the wall clock pinned, and recorders for EVENT_REWARD_GAME_CLOSED,
// the "HIDE_MAP_BIG_MISSION" notices and the host's vibration calls.

#include <string>
#include <vector>

#include "../view_dialog/DialogTestEnv.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "View/MiniGame/RewardGames.h"
#include "View/MiniGame/ShakeLayer.h"
#include "services/events/NotificationNames.h"
#include "services/host/HostBridge.h"
#include "services/host/HostMethodTable.h"
#include "data/Config.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Layer.h"

namespace minigametest {

// Every "HIDE_MAP_BIG_MISSION" value posted while it lives.
class HideNotices : public eng::Ref {
public:
    HideNotices() {
        eng::NotificationCenter::getInstance().addObserver(
            this, static_cast<eng::SEL_CallFuncO>(&HideNotices::heard), NOTIFY_HIDE_MAP_BIG_MISSION);
    }
    ~HideNotices() override { eng::NotificationCenter::getInstance().removeAllObservers(this); }
    // A value that is null or no StringObject is kept as "?", so a wrong payload fails the
    // comparison instead of being dropped.
    void heard(eng::Ref* value) {
        auto* text = dynamic_cast<eng::StringObject*>(value);
        values.push_back(text ? text->getString() : "?");
    }
    std::vector<std::string> values;
};

// A snapshot of three counters; tests take one before and one after a game and compare them to see
// whether a prize was paid.
struct Stock {
    int gold = 0, key = 0, life = 0;
    static Stock now() {
        UserData* u = UserData::sharedUserData();
        return {u->getAttrValue(UserData::GOLD), u->getAttrValue(UserData::KEY), u->getAttrValue(UserData::LIFE)};
    }
    bool operator==(const Stock&) const = default;
};

class MiniGameTest : public dialogtest::DialogTest {
protected:
    static constexpr const char* LEVEL = "115";

    void SetUp() override {
        DialogTest::SetUp();
        Config::selectedGuankaId = LEVEL;
        level = GuanKa::getone(LEVEL);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->is_giftmode());
        ASSERT_FALSE(level->islocked());
        ShakeLayer::forgetShakes();
        eng::Clock::pin(1'800'000'000);
        // A fixed seed makes the draws taken from the drand48 family repeat from run to run.
        srand48(7);
        // The handler captures this fixture, so TearDown must unregister it before the fixture
        // goes.
        HostMethodTable::getInstance().registerMethod(
            HOST_CLASS_PATH, "vibratorStart", HOST_SIG_STRING,
            [this](const std::vector<std::string>& args) { vibrations.push_back(args.empty() ? "" : args[0]); });
        events = new dialogtest::EventCounter(EVENT_REWARD_GAME_CLOSED);
        notices = new HideNotices();
    }

    void TearDown() override {
        heldScene.reset();
        backend.reset();  // the games go before the recorders
        notices->release();
        events->release();
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "vibratorStart", HOST_SIG_STRING);
        eng::Clock::release();
        DialogTest::TearDown();
    }

    // Runs one frame before it returns, so the game has had its first step when the test looks at
    // it.
    eng::Layer* start(RewardGameKind kind) {
        eng::Layer* game = startRewardGame(kind, scene, level);
        backend->step(1);
        return game;
    }

    ReceiveRewardsSceneDialog* rewardDialog() const {
        for (eng::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<ReceiveRewardsSceneDialog*>(child)) return dialog;
        }
        return nullptr;
    }

    // Compares addresses only and never reads through the pointer, so a test may ask about a game
    // that has already been destroyed.
    bool onStage(eng::Node* node) const {
        for (eng::Node* child : scene->getChildren()) {
            if (child == node) return true;
        }
        return false;
    }

    // A stroke of one finger through the points, one frame per step.
    void stroke(const std::vector<eng::Vec2>& points, int id = 0) {
        // The list must not be empty. Two points take three frames: down, one move, up at the last
        // point.
        backend->touchDown(id, points.front());
        backend->step(1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            backend->touchMove(id, points[i]);
            backend->step(1);
        }
        backend->touchUp(id, points.back());
        backend->step(1);
    }

    GuanKa* level = nullptr;
    std::vector<std::string> vibrations;
    dialogtest::EventCounter* events = nullptr;
    HideNotices* notices = nullptr;
};

}  // namespace minigametest
