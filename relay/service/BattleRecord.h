#pragma once
// What the referee knows of one battle: its two players, every message of
// theirs it has ruled on, their scores by its own count and clock, and the
// reports the games handed in. The rulings are made here and nowhere else;
// the record travels between referee copies as JSON.

#include <cstdint>
#include <set>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/battle/BattleWire.h"

namespace relay {

enum class Ruling {
    Pass,    // new and fair: counted and passed on to the opponent
    Again,   // a copy of one passed before: passed on again, not counted
    Hold,    // a find too soon after the last: not now (the sender resends it)
    Refuse,  // never (unknown code, too many, battle over): the sender is told
};

class BattleRecord {
public:
    static constexpr int FINDS_TO_WIN = 9;
    // One find per quarter second, by the referee's clock on arrival.
    static constexpr std::int64_t MIN_FIND_GAP_MS = 250;
    // More messages than any battle of 63 seconds has, and a number no
    // game reaches in one; together they keep a record within a relay
    // message however a player numbers its messages.
    static constexpr std::size_t MAX_MESSAGES = 256;
    static constexpr std::uint64_t MAX_SEQ = 99999;
    static constexpr std::size_t MAX_REPORT = 512;
    // The opening, the clock and a margin for the last messages.
    static constexpr std::int64_t LENGTH_MS = 80000;

    struct Side {
        std::string name;
        int score = 0;  // finds less wrong taps, never below 0, as the game counts
        int finds = 0;
        std::int64_t lastFindMs = 0;
        bool found = false;  // any find counted yet
        std::set<std::uint64_t> passed;  // the numbers of the messages passed on
        bool cutOff = false;
        std::optional<std::string> report;
    };

    BattleRecord(std::string id, std::string first, std::string second, std::int64_t startMs);

    const std::string& id() const { return id_; }
    // 0 or 1, or -1 for someone not in this battle.
    int sideOf(const std::string& player) const;
    const Side& side(int index) const { return sides_[index]; }
    const std::string& opponentOf(int index) const { return sides_[1 - index].name; }

    Ruling judge(int sender, const battle::WireMessage& game, std::int64_t arrivalMs);
    // A player who floods is out for the rest of the battle: its opponent wins.
    void cutOff(int index) { sides_[index].cutOff = true; }
    // False when this player's report was kept already (or is too long to be a game's).
    bool keepReport(int index, const std::string& report);

    // Over: nine finds, or its time is up, or both games have reported (or
    // one has, and the other was cut off).
    bool over(std::int64_t nowMs) const;
    bool filed() const { return filed_; }
    void markFiled() { filed_ = true; }
    // The authoritative report, as filed in the results stream.
    std::string resultText(std::int64_t nowMs) const;

    std::string toText() const;
    static std::optional<BattleRecord> fromText(const std::string& text);

private:
    std::string id_;
    Side sides_[2];
    std::int64_t startMs_;
    int foundLast_ = -1;
    int winnerByFinds_ = -1;
    bool filed_ = false;
};

}  // namespace relay
