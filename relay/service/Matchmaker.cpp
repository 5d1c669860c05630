#include "relay/service/Matchmaker.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "relay/service/BattleRecord.h"

namespace relay {

namespace {

constexpr const char* WAITING_KEY = "waiting";
// Lost races for the ticket are tried again this often at most.
constexpr int TRIES = 12;

std::string matchKey(const std::string& player) { return "match." + player; }

struct Ticket {
    std::string player;
    std::string nonce;
    std::int64_t sinceMs = 0;
};

std::optional<Ticket> parseTicket(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("p") || !j.contains("n") || !j.contains("t")) return std::nullopt;
    if (!j["p"].is_string() || !j["n"].is_string() || !j["t"].is_number_integer()) return std::nullopt;
    return Ticket{j["p"].get<std::string>(), j["n"].get<std::string>(), j["t"].get<std::int64_t>()};
}

std::string ticketText(const Ticket& t) { return nlohmann::json({{"p", t.player}, {"n", t.nonce}, {"t", t.sinceMs}}).dump(); }

void pause(int attempt) { std::this_thread::sleep_for(std::chrono::milliseconds(1 + attempt * 2)); }

}  // namespace

Matchmaker::Matchmaker(RelayStore& store, Publish publish, Log log)
    : store_(store), publish_(std::move(publish)), log_(std::move(log)) {}

bool Matchmaker::lobbyAnswers() { return store_.read(RelayStore::LOBBY, WAITING_KEY).has_value(); }

void Matchmaker::hear(const std::string& player, const battle::WireMessage& request, std::int64_t nowMs) {
    if (request.sender != player || request.nonce.empty() || request.nonce.size() > 64) return;
    if (request.kind == battle::WireKind::Seek) seek(player, request.nonce, nowMs);
    if (request.kind == battle::WireKind::Cancel) cancel(player, request.nonce);
}

void Matchmaker::answer(const std::string& player, const std::string& nonce, const std::string& battleId,
                        const std::string& opponent) {
    battle::WireMessage m;
    m.kind = battle::WireKind::Match;
    m.sender = battle::RELAY_SENDER;
    m.battle = battleId;
    m.nonce = nonce;
    m.opponent = opponent;
    publish_(battle::fromRelaySubject(player), battle::encode(m));
}

bool Matchmaker::answerKept(const std::string& player, const std::string& nonce) {
    auto kept = store_.read(RelayStore::LOBBY, matchKey(player));
    if (!kept || kept->revision == 0) return false;
    nlohmann::json j = nlohmann::json::parse(kept->value, nullptr, false);
    if (!j.is_object() || j.value("n", "") != nonce) return false;
    answer(player, nonce, j.value("b", ""), j.value("o", ""));
    return true;
}

void Matchmaker::seek(const std::string& player, const std::string& nonce, std::int64_t nowMs) {
    if (answerKept(player, nonce)) return;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        auto stored = store_.read(RelayStore::LOBBY, WAITING_KEY);
        if (!stored) return;  // the lobby is failing over; the player asks again
        std::optional<Ticket> ticket = parseTicket(stored->value);
        const bool free = !ticket || nowMs - ticket->sinceMs > TICKET_LIFE_MS;
        if (free || ticket->player == player) {
            // Wait (or keep waiting, or wait with this newer search: the same
            // key connecting again replaces the older one).
            if (store_.write(RelayStore::LOBBY, WAITING_KEY, ticketText(Ticket{player, nonce, nowMs}), stored->revision))
                return;
            pause(attempt);
            continue;
        }
        if (pair(player, nonce, ticket->player, ticket->nonce, nowMs)) return;
        if (answerKept(player, nonce)) return;  // somebody paired us meanwhile
        pause(attempt);
    }
}

bool Matchmaker::pair(const std::string& player, const std::string& nonce, const std::string& waiting,
                      const std::string& waitingNonce, std::int64_t nowMs) {
    auto stored = store_.read(RelayStore::LOBBY, WAITING_KEY);
    if (!stored) return false;
    std::optional<Ticket> ticket = parseTicket(stored->value);
    if (!ticket || ticket->player != waiting || ticket->nonce != waitingNonce) return false;
    const std::string battleId = battle::randomId();
    const std::string taken = nlohmann::json({{"taken", battleId}}).dump();
    const std::uint64_t revision = store_.write(RelayStore::LOBBY, WAITING_KEY, taken, stored->revision);
    if (!revision) return false;
    // Read it back from the leader: two writes at one revision can both be
    // taken by a busy cluster, and then only the later one holds.
    auto check = store_.read(RelayStore::LOBBY, WAITING_KEY);
    if (!check || check->revision != revision) {
        log_("lost the ticket of " + waiting + " to a write at the same moment");
        return false;
    }
    // The referee's record first: a player's first message may come at once.
    BattleRecord record(battleId, waiting, player, nowMs);
    store_.write(RelayStore::BATTLES, "b." + battleId, record.toText(), 0);
    store_.put(RelayStore::LOBBY, matchKey(waiting),
               nlohmann::json({{"b", battleId}, {"o", player}, {"n", waitingNonce}}).dump());
    store_.put(RelayStore::LOBBY, matchKey(player), nlohmann::json({{"b", battleId}, {"o", waiting}, {"n", nonce}}).dump());
    answer(waiting, waitingNonce, battleId, player);
    answer(player, nonce, battleId, waiting);
    log_("matched " + waiting + " with " + player);
    return true;
}

void Matchmaker::cancel(const std::string& player, const std::string& nonce) {
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        auto stored = store_.read(RelayStore::LOBBY, WAITING_KEY);
        if (!stored) return;
        std::optional<Ticket> ticket = parseTicket(stored->value);
        if (!ticket || ticket->player != player || ticket->nonce != nonce) return;
        if (store_.write(RelayStore::LOBBY, WAITING_KEY, "", stored->revision)) return;
        pause(attempt);
    }
}

}  // namespace relay
