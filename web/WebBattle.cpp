/*
 * Runs a race against a practice opponent held in practice_, whose presence means a race is under
 * way. Starting creates it and announces both sides to the game, messages go to it through
 * sendMessage(), and update() hands its messages back. Submitting the score writes a report line
 * and ends the race.
 */
#include "web/WebBattle.h"

#include <ctime>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "desktop/battle/BattleWire.h"
#include "engine/base/Log.h"
#include "services/host/HostEntries.h"

namespace {
// The id the game gets for the player: the page has no relay name.
constexpr const char* LOCAL_PLAYER = "player";
}  // namespace

WebBattle::WebBattle(std::string reportsPath, battle::Difficulty practice)
    : reportsPath_(std::move(reportsPath)), difficulty_(practice) {}

void WebBattle::startGameCenterActivity() {
    if (practice_) {
        eng::log("host battle: a race is already under way");
        return;
    }
    // A fresh random seed for the opponent, and a clock back at zero, so no time carries over from
    // an earlier race.
    practice_ = std::make_unique<battle::PracticeOpponent>(difficulty_, std::random_device{}());
    practiceSeconds_ = 0;
    const std::string opponent = std::string("practice-") + battle::difficultyName(difficulty_);
    eng::log("host battle: practice opponent (%s), because the page has no relay", battle::difficultyName(difficulty_));
    // Both sides are named before the game is told that the set-up is complete.
    Java_com_tavor_org_KIVU_initMyAndEnemyInfo(LOCAL_PLAYER);
    Java_com_tavor_org_KIVU_setMyAndEnemyInfo("", opponent.c_str(), "");
    Java_com_tavor_org_KIVU_onNetBattleInitCompleted();
}

void WebBattle::sendMessage(const std::string& message) {
    if (!practice_) {
        eng::log("host battle: no battle to send \"%s\" to", message.c_str());
        return;
    }
    // The opponent's clock counts whole milliseconds of summed frame time, not wall time: 1.25
    // seconds is passed as 1250. update() uses the same clock, so sent and received messages share
    // one time line.
    practice_->receive(message, static_cast<std::int64_t>(practiceSeconds_ * 1000));
}

void WebBattle::submitBattleScore(const std::string& report) {
    std::time_t now = std::time(nullptr);
    nlohmann::json line = {{"time", static_cast<long long>(now)},
                           {"battle", "practice"},
                           {"opponent", std::string("practice-") + battle::difficultyName(difficulty_)},
                           {"practice", true},
                           {"report", report}};
    std::ofstream out(reportsPath_, std::ios::app);
    // dump() escapes line breaks inside the report, so one race stays on one line of the appended
    // file.
    out << line.dump() << "\n";
    if (!out) eng::log("host battle: could not keep the report in %s", reportsPath_.c_str());
    eng::log("host battle: practice race over");
    // Dropping the opponent lets the next race start; until then a start request is refused.
    practice_.reset();
}

void WebBattle::update(double frameSeconds) {
    if (!practice_) return;
    practiceSeconds_ += frameSeconds;
    for (const std::string& message : practice_->advance(static_cast<std::int64_t>(practiceSeconds_ * 1000))) {
        Java_com_tavor_org_KIVU_onNetBattleMessageReceived(battle::leadingCode(message).c_str());
    }
}
