#pragma once
// The receiving side of one battle: which of the messages that reach this
// player are handed to the game. Only the opponent's messages of this battle
// count, each sequence number once, and only the game's three codes. How
// fast finds may come is the referee's to judge: it stamps them on arrival
// with its own clock, which no player can set.

#include <cstdint>
#include <set>
#include <string>

#include "desktop/battle/BattleWire.h"

namespace battle {

enum class Verdict {
    Deliver,
    Foreign,      // another battle, or not from the opponent
    Duplicate,    // this sequence number was handed over already
    UnknownCode,  // not a find, a wrong tap or a stool
    TooMany,      // more messages than any battle has
};

const char* verdictName(Verdict verdict);

class BattleInbox {
public:
    // A battle of 63 seconds brings a few dozen messages; the numbers kept
    // to spot duplicates stop here, and so does the battle's inbox.
    static constexpr std::size_t MAX_MESSAGES = 1024;

    BattleInbox(std::string battleId, std::string opponent);

    // `subjectSender` is the sender named by the relay subject.
    Verdict accept(const WireMessage& message, const std::string& subjectSender);

    const std::string& battleId() const { return battleId_; }
    const std::string& opponent() const { return opponent_; }

private:
    std::string battleId_;
    std::string opponent_;
    std::set<std::uint64_t> seen_;
};

}  // namespace battle
