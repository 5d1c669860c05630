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

std::optional<LobbyTicket> parseLobbyTicket(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("p") || !j.contains("n") || !j.contains("t")) return std::nullopt;
    if (!j["p"].is_string() || !j["n"].is_string() || !j["t"].is_number_integer()) return std::nullopt;
    LobbyTicket t{j["p"].get<std::string>(), j["n"].get<std::string>(), j["t"].get<std::int64_t>(), "", ""};
    if (j.contains("b") && j["b"].is_string() && j.contains("o") && j["o"].is_string()) {
        t.takenFor = j["b"].get<std::string>();
        t.opponent = j["o"].get<std::string>();
    }
    return t;
}

std::string ticketText(const LobbyTicket& t) {
    nlohmann::json j = {{"p", t.player}, {"n", t.nonce}, {"t", t.sinceMs}};
    if (!t.takenFor.empty()) {
        j["b"] = t.takenFor;
        j["o"] = t.opponent;
    }
    return j.dump();
}

void pause(int attempt) { std::this_thread::sleep_for(std::chrono::milliseconds(1 + attempt * 2)); }

}  // namespace

Matchmaker::Matchmaker(RelayStore& store, Publish publish, Log log)
    : store_(store), publish_(std::move(publish)), log_(std::move(log)) {}

bool Matchmaker::lobbyAnswers() {
    // The battles' bucket too: the referee needs it from the first message on.
    return store_.read(RelayStore::LOBBY, WAITING_KEY).has_value() && store_.read(RelayStore::BATTLES, "ready").has_value();
}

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
        std::optional<LobbyTicket> ticket = parseLobbyTicket(stored->value);
        if (ticket && !ticket->takenFor.empty()) {
            if (ticket->player == player && ticket->nonce == nonce) {
                // Our ticket, being paired this moment: the answer is here.
                answer(player, nonce, ticket->takenFor, ticket->opponent);
                return;
            }
            // Somebody's pairing is being finished: nobody puts a ticket
            // over it, or a search could be matched twice. A copy that died
            // half way holds it up a little while only.
            if (nowMs - ticket->sinceMs < PAIRING_MS) {
                pause(attempt);
                continue;
            }
            ticket.reset();
        }
        const bool free = !ticket || nowMs - ticket->sinceMs > TICKET_LIFE_MS;
        if (free || ticket->player == player) {
            // Wait (or keep waiting, or wait with this newer search: the same
            // key connecting again replaces the older one).
            if (store_.write(RelayStore::LOBBY, WAITING_KEY, ticketText(LobbyTicket{player, nonce, nowMs, "", ""}),
                             stored->revision))
                return;
            pause(attempt);
            continue;
        }
        if (pair(player, nonce, *ticket, stored->revision, nowMs)) return;
        pause(attempt);
    }
}

bool Matchmaker::pair(const std::string& player, const std::string& nonce, const LobbyTicket& waiting,
                      std::uint64_t revision, std::int64_t nowMs) {
    const std::string battleId = battle::randomId();
    LobbyTicket taken = waiting;
    taken.takenFor = battleId;
    taken.opponent = player;
    taken.sinceMs = nowMs;
    // Taken at the revision read: only one taker can win it.
    const std::uint64_t takenAt = store_.write(RelayStore::LOBBY, WAITING_KEY, ticketText(taken), revision);
    if (!takenAt) return false;
    // The referee's record first: a player's first message may come at once.
    BattleRecord record(battleId, waiting.player, player, nowMs);
    store_.write(RelayStore::BATTLES, "b." + battleId, record.toText(), 0);
    store_.put(RelayStore::LOBBY, matchKey(waiting.player),
               nlohmann::json({{"b", battleId}, {"o", player}, {"n", waiting.nonce}}).dump());
    store_.put(RelayStore::LOBBY, matchKey(player), nlohmann::json({{"b", battleId}, {"o", waiting.player}, {"n", nonce}}).dump());
    answer(waiting.player, waiting.nonce, battleId, player);
    answer(player, nonce, battleId, waiting.player);
    // Kept answers are in place: the lobby is free again.
    store_.write(RelayStore::LOBBY, WAITING_KEY, "", takenAt);
    log_("matched " + waiting.player + " with " + player);
    return true;
}

void Matchmaker::cancel(const std::string& player, const std::string& nonce) {
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        auto stored = store_.read(RelayStore::LOBBY, WAITING_KEY);
        if (!stored) return;
        std::optional<LobbyTicket> ticket = parseLobbyTicket(stored->value);
        if (!ticket || !ticket->takenFor.empty() || ticket->player != player || ticket->nonce != nonce) return;
        if (store_.write(RelayStore::LOBBY, WAITING_KEY, "", stored->revision)) return;
        pause(attempt);
    }
}

}  // namespace relay
