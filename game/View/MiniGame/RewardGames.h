#pragma once
// The one way to start a reward game: the map (and the little map) call
// startRewardGame when a gift station is opened.
//
// The prize is drawn from the level named by Config::selectedGuankaId, so
// the caller sets it to the gift level first. The game locks the level it is
// given after a win and dispatches event 26 when it is left with a prize
// (the egg, shake and scratch games also when left after a prize was won or
// owed); the map listens to event 26 to lock the station and walk on.

#include <optional>
#include <string>

#include "data/GuanKa.h"

namespace eng {
class Layer;
class Node;
}  // namespace eng

// In the order of the map's draw: a random value modulo 4.
enum class RewardGameKind { Shake = 0, CrystalBall = 1, GoldenEgg = 2, ScratchCard = 3 };

// The map's z-order for a reward game.
inline constexpr int REWARD_GAME_Z = 200;

// The game for a random value (value mod 4; negative values wrap too).
RewardGameKind rewardGameForDraw(long value);

// "egg", "shake", "scratch", "ball"; nothing for any other name.
std::optional<RewardGameKind> rewardGameNamed(const std::string& name);
const char* rewardGameName(RewardGameKind kind);

// Builds the game, gives it the reward level (null when it is started
// without one, as from the little map), sets it up the way each game must
// be opened and adds it to `parent` at REWARD_GAME_Z. Returns the game.
eng::Layer* startRewardGame(RewardGameKind kind, eng::Node* parent, GuanKa* level);
