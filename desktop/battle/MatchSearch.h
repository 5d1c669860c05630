#pragma once
// One player's search for an opponent, as the relay's match-maker hears it:
// a fresh nonce per search, the request said again every little while (a
// lost request or a match-maker copy that died costs one repeat), and the
// match-maker's single answer for that nonce taken once.

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/battle/BattleWire.h"

namespace battle {

struct MatchInfo {
    std::string battleId;
    std::string me;
    std::string opponent;
};

class MatchSearch {
public:
    // The match-maker keeps a waiting player's ticket this long after its
    // last request; the requests come a good deal more often.
    static constexpr std::int64_t REPEAT_MS = 1000;

    explicit MatchSearch(std::string me);

    void start(std::int64_t nowMs);
    // Ends the search; what to tell the match-maker (nothing when none ran).
    std::optional<WireMessage> cancel();
    bool active() const { return active_; }
    std::int64_t startedMs() const { return startedMs_; }

    // The request to send now, if one is due.
    std::optional<WireMessage> due(std::int64_t nowMs);
    std::int64_t nextDueMs() const { return nextDueMs_; }

    // The battle, when `answer` is the match of the running search; the
    // search is over then. A match for a search that was cancelled or
    // answered already gives nothing.
    std::optional<MatchInfo> take(const WireMessage& answer);
    // Whether `answer` is a match for a search of ours that is over: the
    // opponent it names should hear that we are not coming.
    bool isStale(const WireMessage& answer) const;

private:
    WireMessage request(WireKind kind) const;

    std::string me_;
    std::string nonce_;
    std::string lastNonce_;
    bool active_ = false;
    std::int64_t startedMs_ = 0;
    std::int64_t nextDueMs_ = 0;
};

}  // namespace battle
