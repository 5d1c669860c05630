#pragma once
// The receiving side of one battle: which of the messages that reach this
// player are handed to the game. Only the opponent's messages of this battle
// count, each sequence number once, only the game's three codes, and finds
// no faster than a person taps.

#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "desktop/battle/BattleWire.h"

namespace battle {

enum class Verdict {
    Deliver,
    Foreign,      // another battle, or not from the opponent
    Duplicate,    // this sequence number was handed over already
    UnknownCode,  // not a find, a wrong tap or a stool
    TooFast,      // more finds in a second than a person makes
    FromFuture,   // stamped later than the battle can have run
};

const char* verdictName(Verdict verdict);

class BattleInbox {
public:
    // Finds within any one second beyond this are not a person's.
    static constexpr int MAX_FINDS_PER_SECOND = 4;
    // How far the opponent's clock may run ahead of ours (start-up skew and
    // a slow relay); a stamp beyond that is made up.
    static constexpr std::int64_t CLOCK_SLACK_MS = 5000;

    BattleInbox(std::string battleId, std::string opponent);

    // `subjectSender` is the sender named by the relay subject;
    // `sinceStartMs` this player's time since the battle began.
    Verdict accept(const WireMessage& message, const std::string& subjectSender, std::int64_t sinceStartMs);

    const std::string& battleId() const { return battleId_; }
    const std::string& opponent() const { return opponent_; }

private:
    std::string battleId_;
    std::string opponent_;
    std::set<std::uint64_t> seen_;
    // The opponent's stamps of the finds handed over, at most the last few.
    std::deque<std::int64_t> findStamps_;
};

}  // namespace battle
