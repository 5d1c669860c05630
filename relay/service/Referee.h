#pragma once
// The relay's referee: every battle message of every player comes here
// first. It rules on each by its own clock (BattleRecord), passes on what
// counts to the opponent, keeps the games' reports and files the battle's
// one authoritative report in the results stream. Any number of copies
// share the messages (a queue group): the battle's record lives in the
// relay's battle bucket and changes only by compare-and-set.
//
// A player that sends more than a person's game ever would is cut off for
// the rest of its battle, and the battle is its opponent's.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "desktop/battle/BattleWire.h"
#include "relay/service/BattleRecord.h"
#include "relay/service/RelayStore.h"

namespace relay {

class Referee {
public:
    // A battle message is a few dozen bytes, a report a few hundred.
    static constexpr std::size_t MAX_BODY = 2048;
    // A game sends a heartbeat a second, a few finds and their resends;
    // its acknowledgements follow what its opponent sends, which is held
    // to the same rate.
    static constexpr int MAX_MESSAGES_PER_SECOND = 40;
    static constexpr int MAX_ACKS_PER_SECOND = 2 * MAX_MESSAGES_PER_SECOND;
    static constexpr std::int64_t CUT_OFF_MS = 120000;

    using Publish = std::function<void(const std::string& subject, const std::string& data)>;
    using Log = std::function<void(const std::string&)>;

    Referee(RelayStore& store, Publish publish, Log log);

    // One message of `player` (the subject it came on says who).
    void hear(const std::string& player, const std::string& body, std::int64_t nowMs);
    // Files the reports of battles whose time is up; forgets old counters.
    void sweep(std::int64_t nowMs);

    struct Counts {
        std::uint64_t passed = 0, held = 0, refused = 0, dropped = 0, filed = 0, cutOff = 0;
    };
    Counts counts();

private:
    bool flooding(const std::string& player, bool isAck, std::int64_t nowMs);
    void rule(const std::string& player, const battle::WireMessage& m, std::int64_t nowMs);
    // Reads, changes and writes back the battle's record; false when it is
    // not there (or not this player's) or the writes kept losing.
    bool change(const std::string& battleId, const std::function<bool(BattleRecord&)>& edit, BattleRecord& after);
    void fileIfOver(BattleRecord& record, std::int64_t nowMs);
    void tellSender(const std::string& player, const battle::WireMessage& m);
    void count(std::uint64_t Counts::*which);
    // The opponent of `player` in the battle, or "" (not its battle, or cut off).
    std::string opponentIn(const std::string& battleId, const std::string& player);

    RelayStore& store_;
    Publish publish_;
    Log log_;

    std::mutex mutex_;
    struct Rate {
        std::int64_t secondStartMs = 0;
        int inSecond = 0;
        int acksInSecond = 0;
        std::int64_t cutUntilMs = 0;
    };
    std::map<std::string, Rate> rates_;
    std::map<std::string, std::int64_t> battlesSeen_;  // id -> first heard
    // Who plays in which battle, which never changes: heartbeats and
    // acknowledgements are passed on without reading the record.
    std::map<std::string, std::pair<std::string, std::string>> players_;
    Counts counts_;
};

}  // namespace relay
