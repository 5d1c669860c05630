/*
 * Keeps the state of one search at a time and builds its messages; sending them is left to the
 * caller. start() arms the search, due() is polled for the request, and take() or cancel() disarms
 * it but keeps the nonce, by which isStale() knows a late match.
 */
#include "desktop/battle/MatchSearch.h"

namespace battle {

MatchSearch::MatchSearch(std::string me) : me_(std::move(me)) {}

WireMessage MatchSearch::request(WireKind kind) const {
    WireMessage m;
    m.kind = kind;
    m.sender = me_;
    m.nonce = nonce_;
    return m;
}

void MatchSearch::start(std::int64_t nowMs) {
    if (!nonce_.empty()) lastNonce_ = nonce_;
    nonce_ = randomId();
    active_ = true;
    startedMs_ = nowMs;
    nextDueMs_ = nowMs;
}

std::optional<WireMessage> MatchSearch::cancel() {
    if (!active_) return std::nullopt;
    active_ = false;
    return request(WireKind::Cancel);
}

std::optional<WireMessage> MatchSearch::due(std::int64_t nowMs) {
    if (!active_ || nowMs < nextDueMs_) return std::nullopt;
    // Counted from this call, so late polls cause no burst: a request due at 1000 but polled at
    // 1300 is next due at 2300.
    nextDueMs_ = nowMs + REPEAT_MS;
    return request(WireKind::Seek);
}

std::optional<MatchInfo> MatchSearch::take(const WireMessage& answer) {
    if (!active_ || answer.kind != WireKind::Match || answer.nonce != nonce_ || answer.battle.empty() ||
        !isValidPlayerName(answer.opponent) || answer.opponent == me_) {
        return std::nullopt;
    }
    active_ = false;
    return MatchInfo{answer.battle, me_, answer.opponent};
}

bool MatchSearch::isStale(const WireMessage& answer) const {
    if (answer.kind != WireKind::Match || answer.battle.empty()) return false;
    // Only the two latest nonces are kept; a match for an older search is not stale here.
    return (!active_ && answer.nonce == nonce_) || (!lastNonce_.empty() && answer.nonce == lastNonce_);
}

}  // namespace battle
