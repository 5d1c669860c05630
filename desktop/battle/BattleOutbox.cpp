/*
 * Holds each game message in a map keyed by its sequence number until acknowledge() erases it.
 * add() stores a copy with its sending time, due() collects the stale ones in sequence order, and
 * nextDueMs() gives the earliest resend time.
 */
#include "desktop/battle/BattleOutbox.h"

#include <algorithm>
#include <cstdint>

namespace battle {

BattleOutbox::BattleOutbox(std::string battleId, std::string me) : battleId_(std::move(battleId)), me_(std::move(me)) {}

WireMessage BattleOutbox::add(const std::string& text, std::int64_t battleMs, std::int64_t wallMs, std::int64_t nowMs) {
    WireMessage m;
    m.kind = WireKind::Game;
    m.battle = battleId_;
    m.sender = me_;
    m.seq = nextSeq_++;
    m.text = text;
    m.battleMs = battleMs;
    m.wallMs = wallMs;
    pending_[m.seq] = Pending{m, nowMs};
    return m;
}

void BattleOutbox::acknowledge(std::uint64_t seq) { pending_.erase(seq); }

std::vector<WireMessage> BattleOutbox::due(std::int64_t nowMs, bool all) {
    std::vector<WireMessage> out;
    for (auto& [seq, pending] : pending_) {
        if (all || nowMs - pending.lastSentMs >= RESEND_AFTER_MS) {
            // Restarts the wait: a message sent at 1000 is due at 1400 and, once taken then, not
            // before 1800.
            pending.lastSentMs = nowMs;
            out.push_back(pending.message);
        }
    }
    return out;
}

std::int64_t BattleOutbox::nextDueMs() const {
    std::int64_t next = INT64_MAX;
    for (const auto& [seq, pending] : pending_) next = std::min(next, pending.lastSentMs + RESEND_AFTER_MS);
    return next;
}

}  // namespace battle
