/*
 * Translates reward game kinds to and from names, picks one for a random value, and opens the
 * chosen game. One table serves the name lookup in both directions, so a new kind needs a row
 * there, a case in startRewardGame and a larger modulus in rewardGameForDraw.
 */
#include "View/MiniGame/RewardGames.h"

#include "View/MiniGame/CrystalBallLayer.h"
#include "View/MiniGame/KickEggLayer.h"
#include "View/MiniGame/ShakeLayer.h"
#include "View/MiniGame/TakeoffLayer.h"

namespace {
struct Named {
    RewardGameKind kind;
    const char* name;
};
constexpr Named NAMES[] = {{RewardGameKind::Shake, "shake"},
                           {RewardGameKind::CrystalBall, "ball"},
                           {RewardGameKind::GoldenEgg, "egg"},
                           {RewardGameKind::ScratchCard, "scratch"}};
}  // namespace

RewardGameKind rewardGameForDraw(long value) {
    long r = value % 4;
    // In C++ the remainder takes the sign of the value: -1 % 4 is -1, which becomes 3,
    // ScratchCard, while 6 gives 2, GoldenEgg. The cast relies on the enum values running from 0
    // to 3.
    if (r < 0) r += 4;
    return static_cast<RewardGameKind>(r);
}

std::optional<RewardGameKind> rewardGameNamed(const std::string& name) {
    for (const Named& n : NAMES) {
        if (name == n.name) return n.kind;
    }
    return std::nullopt;
}

const char* rewardGameName(RewardGameKind kind) {
    for (const Named& n : NAMES) {
        if (n.kind == kind) return n.name;
    }
    return "";
}

eng::Layer* startRewardGame(RewardGameKind kind, eng::Node* parent, GuanKa* level) {
    eng::Layer* game = nullptr;
    switch (kind) {
        case RewardGameKind::Shake: {
            ShakeLayer* shake = ShakeLayer::create();
            shake->initialize(level);
            // ShakeLayer builds its screen and schedules its listening here, not in create;
            // without this call no shake would be heard.
            shake->checkUIView();
            game = shake;
            break;
        }
        case RewardGameKind::CrystalBall: {
            CrystalBallLayer* ball = CrystalBallLayer::create();
            ball->initialize(level);
            ball->addUIPictue();
            game = ball;
            break;
        }
        case RewardGameKind::GoldenEgg: {
            KickEggLayer* egg = KickEggLayer::create();
            egg->initialize(level);
            egg->setTouchEnabled(true);
            game = egg;
            break;
        }
        case RewardGameKind::ScratchCard: {
            TakeoffLayer* card = TakeoffLayer::create();
            card->initialize(level);
            card->setTouchEnabled(true);
            game = card;
            break;
        }
    }
    // Without a parent the game is still returned, but ShakeLayer::create has autoreleased it, so
    // the caller must retain it or add it to a node at once.
    if (game && parent) parent->addChild(game, REWARD_GAME_Z);
    return game;
}
