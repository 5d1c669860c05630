#include "desktop/battle/BattleInbox.h"

#include <algorithm>

namespace battle {

namespace {
// Whether one more find stamped `stamp` would put more than the allowed number
// of finds into some one-second span (resent finds may come out of order).
bool wouldExceedRate(const std::deque<std::int64_t>& stamps, std::int64_t stamp) {
    for (std::int64_t start : stamps) {
        if (start > stamp || start <= stamp - 1000) continue;
        long inSpan = 1 + std::count_if(stamps.begin(), stamps.end(),
                                        [&](std::int64_t t) { return t >= start && t < start + 1000; });
        if (inSpan > BattleInbox::MAX_FINDS_PER_SECOND) return true;
    }
    long fromHere = 1 + std::count_if(stamps.begin(), stamps.end(),
                                      [&](std::int64_t t) { return t >= stamp && t < stamp + 1000; });
    return fromHere > BattleInbox::MAX_FINDS_PER_SECOND;
}
}  // namespace

const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Deliver: return "delivered";
    case Verdict::Foreign: return "not from the opponent";
    case Verdict::Duplicate: return "duplicate";
    case Verdict::UnknownCode: return "unknown code";
    case Verdict::TooFast: return "finds faster than a person taps";
    case Verdict::FromFuture: return "stamped in the future";
    }
    return "";
}

BattleInbox::BattleInbox(std::string battleId, std::string opponent)
    : battleId_(std::move(battleId)), opponent_(std::move(opponent)) {}

Verdict BattleInbox::accept(const WireMessage& m, const std::string& subjectSender, std::int64_t sinceStartMs) {
    if (m.kind != WireKind::Game || m.battle != battleId_ || m.sender != opponent_ || subjectSender != opponent_) {
        return Verdict::Foreign;
    }
    if (seen_.count(m.seq)) return Verdict::Duplicate;
    const std::string code = leadingCode(m.text);
    if (code != "11" && code != "22" && code != "55") {
        // Counted as seen so that its resends are not logged again.
        seen_.insert(m.seq);
        return Verdict::UnknownCode;
    }
    if (m.battleMs < 0 || m.battleMs > sinceStartMs + CLOCK_SLACK_MS) return Verdict::FromFuture;
    if (code == "11") {
        // The rate is judged on the sender's own stamps, so finds held back
        // by a relay failure and resent together still count.
        if (wouldExceedRate(findStamps_, m.battleMs)) {
            seen_.insert(m.seq);
            return Verdict::TooFast;
        }
        findStamps_.push_back(m.battleMs);
        if (findStamps_.size() > 16) findStamps_.pop_front();
    }
    seen_.insert(m.seq);
    return Verdict::Deliver;
}

}  // namespace battle
