#pragma once
// The relay's match-maker: pairs players who ask for an opponent, each
// search once. One copy answers at a time, one request after another (see
// battlerelay's main); the lobby is one key of the relay's lobby bucket, the
// waiting player's ticket, changed only by compare-and-set. The match of
// every search is kept under the player's name, so a repeated request (its
// answer lost, its copy dead) gets the same answer.

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/battle/BattleWire.h"
#include "relay/service/RelayStore.h"

namespace relay {

// What the lobby's one key holds: a waiting player's ticket, or the ticket
// just taken, with the battle made of it, while the pairing is finished.
struct LobbyTicket {
    std::string player;
    std::string nonce;
    std::int64_t sinceMs = 0;
    std::string takenFor;  // the battle, once taken
    std::string opponent;  // who took it
};

class Matchmaker {
public:
    // A waiting player asks again every second; a ticket not renewed this
    // long belongs to a player who has gone.
    static constexpr std::int64_t TICKET_LIFE_MS = 3000;
    // A ticket taken is kept, with its battle, until the pairing is
    // finished (a few milliseconds), or this long if its taker died.
    static constexpr std::int64_t PAIRING_MS = 2000;

    using Publish = std::function<void(const std::string& subject, const std::string& data)>;
    using Log = std::function<void(const std::string&)>;

    Matchmaker(RelayStore& store, Publish publish, Log log);

    // One request of `player` (the subject it came on says who).
    void hear(const std::string& player, const battle::WireMessage& request, std::int64_t nowMs);
    // Whether the lobby and the battles' bucket answer: the relay is ready for players.
    bool lobbyAnswers();

private:
    void seek(const std::string& player, const std::string& nonce, std::int64_t nowMs);
    void cancel(const std::string& player, const std::string& nonce);
    void answer(const std::string& player, const std::string& nonce, const std::string& battleId,
                const std::string& opponent);
    bool answerKept(const std::string& player, const std::string& nonce);
    bool pair(const std::string& player, const std::string& nonce, const LobbyTicket& waiting, std::uint64_t revision,
              std::int64_t nowMs);

    RelayStore& store_;
    Publish publish_;
    Log log_;
};

}  // namespace relay
