#pragma once
// One battle as a client carries it: the game's messages out through the
// referee (numbered, resent until the opponent acknowledges them), the
// opponent's messages in (BattleInbox), heartbeats both ways, the opponent
// going silent, the report handed to the referee (again every little while
// until the referee keeps it) and the goodbye once all is said.
//
// It says what to send and what happened through the two functions it is
// given and never blocks, so one worker can drive it in small steps.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "desktop/battle/BattleInbox.h"
#include "desktop/battle/BattleOutbox.h"
#include "desktop/battle/MatchSearch.h"

namespace battle {

struct BattleEvent;

class BattleLink {
public:
    struct Timing {
        std::int64_t heartbeatMs = 1000;
        // An opponent not heard from this long has left.
        std::int64_t opponentSilentMs = 6000;
        // How long the report is offered to the referee, and how often.
        std::int64_t reportRetryMs = 15000;
        std::int64_t reportRepeatMs = 500;
        // How long after its report a battle still resends unacknowledged
        // messages before it says goodbye.
        std::int64_t windDownMs = 10000;
    };
    using Post = std::function<void(const WireMessage&)>;  // to the referee
    using Emit = std::function<void(BattleEvent)>;
    // What became of a message from the relay.
    struct Heard {
        bool handled = false;   // it was this battle's
        std::optional<Verdict> verdict;  // for the opponent's game messages
    };

    BattleLink(MatchInfo match, Timing timing, std::int64_t nowMs, Post post, Emit emit);

    const MatchInfo& match() const { return match_; }
    void send(const std::string& gameMessage, std::int64_t nowMs);
    void fileReport(const std::string& report, std::int64_t nowMs);
    Heard hear(const WireMessage& m, const std::string& subjectSender, std::int64_t receivedWallMs, std::int64_t nowMs);
    void resendAll(std::int64_t nowMs);
    // Timers: resends, heartbeat, the report, silence, the goodbye.
    void upkeep(std::int64_t nowMs);
    std::int64_t nextWakeMs(std::int64_t nowMs) const;
    // The game has left the battle (a new search): goodbye at once.
    void leave();
    // Nothing more to send: the goodbye is said.
    bool over() const { return saidGoodbye_; }

    std::uint64_t resentCount() const { return resent_; }

private:
    void sayGoodbye();
    WireMessage stamped(WireKind kind) const;

    MatchInfo match_;
    Timing timing_;
    Post post_;
    Emit emit_;
    BattleInbox inbox_;
    BattleOutbox outbox_;
    std::int64_t startMs_;
    std::int64_t lastHeardMs_;
    std::int64_t lastHeartbeatMs_ = 0;
    bool opponentLeft_ = false;
    bool opponentDone_ = false;

    std::optional<std::string> report_;
    std::int64_t reportSinceMs_ = 0;
    std::int64_t reportNextMs_ = 0;
    bool reportSettled_ = false;  // kept by the referee, or given up on
    std::int64_t reportSettledMs_ = 0;
    bool saidGoodbye_ = false;
    std::uint64_t resent_ = 0;
};

}  // namespace battle
