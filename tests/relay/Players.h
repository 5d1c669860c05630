/*
 * Wraps a battle client for one player and collects what it reports, so that tests can ask about
 * events after the fact. Events move from the client into a growing list whenever a query pumps
 * them, and the queries look at the whole list, not just at what is new. Log lines take a separate
 * path, through a callback into a locked log that is printed if the test fails. Two free functions
 * look at the lobby from outside, over a NATS connection of their own.
 */
#pragma once
// Relay clients as the tests drive them: events gathered, looked up, waited for.

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalRelay.h"
#include "desktop/battle/BattleClient.h"

class TestPlayer {
public:
    TestPlayer(const LocalRelay& relay, const std::string& name, std::vector<std::string> servers = {},
               bool randomize = true) {
        battle::BattleClient::Options options;
        options.relay = relay.settings(name);
        // Only the addresses are replaced; the player's name and key still come from the relay's
        // settings file. This lets a test put something else, such as a gate, in front of a node.
        if (!servers.empty()) options.relay.servers = std::move(servers);
        options.randomizeServers = randomize;
        // The callback holds its own shared pointer to the log, so the log lives as long as the
        // callback does, whatever happens to this object.
        options.log = [log = log_](const std::string& line) { log->add(line); };
        client = std::make_unique<battle::BattleClient>(options);
    }
    // What the client said, shown when the test failed: a match that did not
    // happen is read from it.
    ~TestPlayer() {
        // The client goes first, so that anything it logs while shutting down is in the log before
        // it is printed.
        client.reset();
        // True once any check in the current test has failed, including one about the other
        // player, so both sides' logs are shown.
        if (::testing::Test::HasFailure()) {
            for (const std::string& line : log_->lines()) std::fprintf(stderr, "  %s\n", line.c_str());
            for (const auto& e : events) {
                if (e.kind == battle::BattleEvent::Kind::RelayUnavailable) std::fprintf(stderr, "  unavailable: %s\n", e.text.c_str());
            }
        }
    }
    TestPlayer(const TestPlayer&) = delete;
    TestPlayer& operator=(const TestPlayer&) = delete;

    // Takes what the client has gathered since the last call and appends it in order. Nothing is
    // removed from events, so earlier ones can still be found.
    void pump() {
        for (auto& e : client->takeEvents()) events.push_back(std::move(e));
    }
    // Counts from the start of the test, not since the last call.
    int count(battle::BattleEvent::Kind kind) {
        pump();
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<std::string> received() {
        pump();
        std::vector<std::string> texts;
        for (const auto& e : events) {
            if (e.kind == battle::BattleEvent::Kind::Received) texts.push_back(e.text);
        }
        return texts;
    }
    // The pointer leads into events, and a later pump may move the list's storage. Use it before
    // the next query.
    const battle::BattleEvent* first(battle::BattleEvent::Kind kind) {
        pump();
        for (const auto& e : events) {
            if (e.kind == kind) return &e;
        }
        return nullptr;
    }
    // Past events count too: to wait for a second event of a kind, pass atLeast = 2, since 1 is
    // already met.
    bool waitFor(battle::BattleEvent::Kind kind, int timeoutMs, int atLeast = 1) {
        // The leading :: picks the free function; the plain name would find this member instead.
        // Each check goes through count(), which pumps, so new events are seen while waiting.
        return ::waitFor([&] { return count(kind) >= atLeast; }, timeoutMs);
    }
    void connectAndFind() {
        client->connect();
        client->findOpponent();
    }

    std::unique_ptr<battle::BattleClient> client;
    std::vector<battle::BattleEvent> events;

private:
    struct Log {
        void add(const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            // Stamps the line with the last five digits of the wall clock in ms: 1700000012345
            // becomes 12345. The stamps start again at 0 every 100 seconds.
            entries.push_back(std::to_string(battle::wallClockMs() % 100000) + " " + line);
        }
        // Returns a copy made under the lock, so the caller can go through it while lines are
        // still being added.
        std::vector<std::string> lines() {
            std::lock_guard<std::mutex> lock(mutex);
            return entries;
        }
        std::mutex mutex;
        std::vector<std::string> entries;
    };
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

#include <nats/nats.h>

// The lobby's slots as a player sees them (empty text for a free slot);
// nothing when they cannot be read.
inline std::optional<std::vector<std::string>> lobbySlots(const battle::RelaySettings& s, int slots = 8) {
    std::optional<std::vector<std::string>> values;
    natsOptions* opts = nullptr;
    natsConnection* nc = nullptr;
    jsCtx* js = nullptr;
    kvStore* kv = nullptr;
    natsOptions_Create(&opts);
    // These pointers borrow the text of s.servers, which stays in place during the call.
    std::vector<const char*> servers;
    for (const auto& url : s.servers) servers.push_back(url.c_str());
    natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
    natsOptions_SetNKeyFromSeed(opts, s.nkey.c_str(), s.seedFile.c_str());
    natsOptions_SetCustomInboxPrefix(opts, battle::inboxPrefixFor(s.player).c_str());
    // Each step needs the handle from the one before, and the chain stops at the first failure.
    // Later handles then stay null, which the cleanup below checks.
    if (natsConnection_Connect(&nc, opts) == NATS_OK && natsConnection_JetStream(&js, nc, nullptr) == NATS_OK &&
        js_KeyValue(&kv, js, "SE_LOBBY") == NATS_OK) {
        // From here an empty list means the lobby was opened, as opposed to no value at all.
        values.emplace();
        for (int i = 0; i < slots && values; ++i) {
            kvEntry* e = nullptr;
            natsStatus status = kvStore_Get(&e, kv, ("slot" + std::to_string(i)).c_str());
            if (status == NATS_OK) {
                // The text belongs to the entry, so it is copied into the vector before the entry
                // is destroyed.
                values->push_back(kvEntry_ValueString(e));
                kvEntry_Destroy(e);
            } else if (status == NATS_NOT_FOUND) {
                values->push_back("");
            } else {
                // Any other error discards the slots read so far and ends the loop, so a half-read
                // lobby is not mistaken for a complete one.
                values.reset();
            }
        }
    }
    // Released in reverse order of creation, as each handle was made from the next one down.
    if (kv) kvStore_Destroy(kv);
    if (js) jsCtx_Destroy(js);
    if (nc) natsConnection_Destroy(nc);
    natsOptions_Destroy(opts);
    return values;
}

// Whether the lobby could be read and holds (or does not hold) a player's ticket.
inline bool lobbyHolds(const std::optional<std::vector<std::string>>& slots, const std::string& player, bool holds = true) {
    // An unreadable lobby answers false for either value of holds, so "the player is gone" is not
    // concluded from a failed read.
    if (!slots) return false;
    for (const auto& v : *slots) {
        // The closing quote is part of the search, so looking for ann does not match a ticket of
        // anna.
        if (v.find("\"p\":\"" + player + "\"") != std::string::npos) return holds;
    }
    return !holds;
}
