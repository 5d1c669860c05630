/*
 * Runs one reward game on a plain backdrop and logs how it ended. create() selects the level,
 * onEnter() starts the game and update() checks each frame whether the game has left its parent.
 * The closing event only sets a flag; the report waits until the game is really gone, then uses
 * the flag to tell the two endings apart.
 */
#include "View/MiniGame/RewardGameTrialScene.h"

#include "services/events/ComEventDispacher.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "player/UserData.h"

RewardGameTrialScene* RewardGameTrialScene::create(RewardGameKind kind, const std::string& levelId) {
    GuanKa* level = GuanKa::getone(levelId);
    if (!level) return nullptr;
    // Set before the game is built, because the scratch card draws its prize from the selected
    // level as early as its init().
    Config::selectedGuankaId = levelId;
    Config::selectedThemeId = level->theme;
    auto* scene = new RewardGameTrialScene(kind, level);
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

std::string RewardGameTrialScene::firstGiftLevel() {
    GuanKa::init_from_db();
    for (const auto& [id, level] : GuanKa::dicGuanKa) {
        if (level && level->is_giftmode()) return id;
    }
    return "";
}

RewardGameTrialScene::RewardGameTrialScene(RewardGameKind kind_, GuanKa* level_) : kind(kind_), level(level_) {
    subscription = EventSubscription(this, {{EVENT_REWARD_GAME_CLOSED, callfunc_selector(RewardGameTrialScene::rewardGameLeft)}});
}

RewardGameTrialScene::~RewardGameTrialScene() {
}

void RewardGameTrialScene::onEnter() {
    eng::Scene::onEnter();
    // Entering again while a game is held must not start a second one.
    if (game) return;
    // The map's backdrop stands in for the map itself.
    addChild(eng::LayerColor::create(eng::Color4B(64, 112, 72, 255)), 0);
    eng::log("trial: reward game %s for level %s (locked: %s)", rewardGameName(kind), level->getid().c_str(),
             level->islocked() ? "yes" : "no");
    // The scene keeps its own reference, since the game removes itself from its parent and
    // update() still has to ask it for that parent afterwards.
    game.reset(startRewardGame(kind, this, level.get()));
    scheduleUpdate();
}

void RewardGameTrialScene::rewardGameLeft() {
    ++timesLeft;
    heardEvent = true;
}

void RewardGameTrialScene::update(float) {
    // While the reward dialog is open the game is only hidden and still has its parent, so the
    // wait goes on until the game removes itself.
    if (!game || game->getParent()) return;
    report(heardEvent ? "left with event 26" : "closed without event 26");
    game.reset();
    unscheduleUpdate();
}

void RewardGameTrialScene::report(const char* how) {
    UserData* user = UserData::sharedUserData();
    eng::log("trial: reward game %s %s; level %s locked: %s; gold %d, key %d, life %d", rewardGameName(kind), how,
             level->getid().c_str(), level->islocked() ? "yes" : "no", user->getAttrValue(UserData::GOLD),
             user->getAttrValue(UserData::KEY), user->getAttrValue(UserData::LIFE));
}
