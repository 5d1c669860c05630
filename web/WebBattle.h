#pragma once
// The web host's side of the race. Until the page can reach a relay, every
// race is against the host's practice opponent, announced at once, as the
// desktop does when no relay answers; the score report is kept in the data
// folder.

#include <memory>
#include <string>

#include "desktop/battle/PracticeOpponent.h"

class WebBattle {
public:
    explicit WebBattle(std::string reportsPath, battle::Difficulty practice = battle::Difficulty::Normal);

    // The host methods.
    void startGameCenterActivity();
    void sendMessage(const std::string& message);
    void submitBattleScore(const std::string& report);

    // Once per frame, with the frame's game time.
    void update(double frameSeconds);

    bool racing() const { return practice_ != nullptr; }

private:
    std::string reportsPath_;
    battle::Difficulty difficulty_;
    std::unique_ptr<battle::PracticeOpponent> practice_;
    double practiceSeconds_ = 0;
};
