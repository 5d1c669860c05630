#pragma once
// The desktop host's side of the online battle: asks the battle relay for an
// opponent behind its own "looking for an opponent" box, tells the game about
// the match and the opponent's messages, carries the game's messages and
// files the score report (on the relay and in the data folder). When no relay
// answers, or nobody turns up and the player agrees, the race is against the
// host's own practice opponent.
//
// Everything the game hears from here is called from update(), on the frame
// loop's thread; the relay client's threads only ever queue events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/battle/BattleClient.h"
#include "desktop/battle/PracticeOpponent.h"

class HostUi;
struct BattleResult;

// The box the host shows while it looks for an opponent.
class BattleUi {
public:
    virtual ~BattleUi() = default;
    // `cancelled` is called once if the player gives up.
    virtual void showSearching(const std::string& text, const std::string& cancelText,
                               std::function<void()> cancelled) = 0;
    // Closes the box without calling `cancelled`.
    virtual void closeSearching() = 0;
    // After a battle: who won, both counts and the time left.
    virtual void showResult(const BattleResult& result) = 0;
};

struct BattleDeskOptions {
    // From --relay; empty takes the settings file's list (or the default).
    std::vector<std::string> relayServers;
    std::string settingsPath;  // usually <data folder>/relay.conf
    std::string reportsPath;   // usually <data folder>/battles.jsonl
    battle::Difficulty practice = battle::Difficulty::Normal;
    // No relay answering this long: the practice opponent at once.
    std::int64_t relayAnswerMs = 2000;
    // Nobody matched this long: the practice opponent is offered.
    std::int64_t offerPracticeAfterMs = 20000;
    // The practice opponent's dice, fixed in tests.
    std::uint32_t practiceSeed = 0;
};

class BattleDesk {
public:
    // The keys of the host's own words on screen (desktop/HostTexts.h).
    static constexpr const char* SEARCHING_TEXT = "host_searching";
    static constexpr const char* CANCEL_TEXT = "host_search_cancel";
    static constexpr const char* OFFER_TEXT = "host_offer";
    static constexpr const char* OFFER_YES = "host_offer_yes";
    static constexpr const char* OFFER_NO = "host_offer_no";

    BattleDesk(HostUi& hostUi, BattleUi& battleUi, BattleDeskOptions options);
    ~BattleDesk();
    BattleDesk(const BattleDesk&) = delete;
    BattleDesk& operator=(const BattleDesk&) = delete;

    // The host methods.
    void startGameCenterActivity();
    void sendMessage(const std::string& message);
    void submitBattleScore(const std::string& report);

    // Once per frame, with the frame's game time.
    void update(double frameSeconds);

    enum class Stage { Idle, Connecting, Searching, RacingOnline, RacingPractice };
    Stage stage() const { return stage_; }

private:
    void connectAndSearch();
    void handle(const battle::BattleEvent& event);
    void cancelSearch(const char* why);
    void offerPractice();
    void startPractice(const char* why);
    void announceMatch(const std::string& me, const std::string& opponent);
    void updatePractice(double frameSeconds);
    void keepReport(const std::string& report);
    std::int64_t steadyMs() const;
    void retireClient();
    void reapRetiredClients();

    HostUi& hostUi_;
    BattleUi& battleUi_;
    BattleDeskOptions options_;
    battle::RelaySettings relay_;
    std::string settingsProblem_;
    std::unique_ptr<battle::BattleClient> client_;
    // Clients given up on (a relay that never answered), until their
    // workers have stopped.
    std::vector<std::unique_ptr<battle::BattleClient>> retired_;
    // The client's lines, written to the game's log from update().
    struct PendingLog;
    std::shared_ptr<PendingLog> pendingLog_;
    bool connected_ = false;

    Stage stage_ = Stage::Idle;
    std::int64_t stageSinceMs_ = 0;
    bool offerOpen_ = false;
    bool practiceOnNextFrame_ = false;
    std::int64_t nextOfferMs_ = 0;
    std::string battleId_;
    std::string opponent_;
    int lateMessages_ = 0;  // after the battle ended, logged once

    std::unique_ptr<battle::PracticeOpponent> practice_;
    double practiceSeconds_ = 0;
    std::uint32_t practiceRuns_ = 0;
};
