/*
 * Judges each incoming message of one battle and remembers the sequence numbers it has counted. A
 * message must pass the checks on origin, repetition, number and code, in that order, to be
 * delivered.
 */
#include "desktop/battle/BattleInbox.h"

namespace battle {

const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Deliver: return "delivered";
    case Verdict::Foreign: return "not from the opponent";
    case Verdict::Duplicate: return "duplicate";
    case Verdict::UnknownCode: return "unknown code";
    case Verdict::TooMany: return "more messages than a battle has";
    }
    return "";
}

BattleInbox::BattleInbox(std::string battleId, std::string opponent)
    : battleId_(std::move(battleId)), opponent_(std::move(opponent)) {}

Verdict BattleInbox::accept(const WireMessage& m, const std::string& subjectSender) {
    if (m.kind != WireKind::Game || m.battle != battleId_ || m.sender != opponent_ || subjectSender != opponent_) {
        return Verdict::Foreign;
    }
    // Looked up before the limit, so with 1024 numbers kept a resend is still a Duplicate and only
    // a new number is TooMany.
    if (seen_.count(m.seq)) return Verdict::Duplicate;
    if (seen_.size() >= MAX_MESSAGES) return Verdict::TooMany;
    // Counted as seen whatever the code, so that resends are not judged again.
    seen_.insert(m.seq);
    const std::string code = leadingCode(m.text);
    if (code != "11" && code != "22" && code != "55") return Verdict::UnknownCode;
    return Verdict::Deliver;
}

}  // namespace battle
