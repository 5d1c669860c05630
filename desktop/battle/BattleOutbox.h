#pragma once
// The sending side of one battle: numbers the game's messages and keeps each
// until the opponent acknowledges it, so that whatever a relay node lost on
// its way down is sent again. The receiver drops what it has seen, so a
// resend can never count twice.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/battle/BattleWire.h"

namespace battle {

class BattleOutbox {
public:
    // A message not acknowledged this long after its last sending goes again.
    static constexpr std::int64_t RESEND_AFTER_MS = 400;

    BattleOutbox(std::string battleId, std::string me);

    // Numbers a game message; the caller sends what comes back.
    WireMessage add(const std::string& text, std::int64_t battleMs, std::int64_t wallMs, std::int64_t nowMs);
    void acknowledge(std::uint64_t seq);
    // Messages due again at `nowMs` (all unacknowledged ones when `all`, as
    // after a reconnect); each is stamped as sent now.
    std::vector<WireMessage> due(std::int64_t nowMs, bool all = false);

    bool drained() const { return pending_.empty(); }
    // When the next message falls due (only meaningful when not drained).
    std::int64_t nextDueMs() const;
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        WireMessage message;
        std::int64_t lastSentMs;
    };
    std::string battleId_;
    std::string me_;
    std::uint64_t nextSeq_ = 1;
    std::map<std::uint64_t, Pending> pending_;
};

}  // namespace battle
