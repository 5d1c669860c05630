#pragma once
// Relay clients as the tests drive them: events gathered, looked up, waited for.

#include <memory>
#include <string>
#include <vector>

#include "LocalRelay.h"
#include "desktop/battle/BattleClient.h"

class TestPlayer {
public:
    TestPlayer(const LocalRelay& relay, const std::string& name, std::vector<std::string> servers = {},
               bool randomize = true) {
        battle::BattleClient::Options options;
        options.relay = relay.settings(name);
        if (!servers.empty()) options.relay.servers = std::move(servers);
        options.randomizeServers = randomize;
        client = std::make_unique<battle::BattleClient>(options);
    }

    void pump() {
        for (auto& e : client->takeEvents()) events.push_back(std::move(e));
    }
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
    const battle::BattleEvent* first(battle::BattleEvent::Kind kind) {
        pump();
        for (const auto& e : events) {
            if (e.kind == kind) return &e;
        }
        return nullptr;
    }
    bool waitFor(battle::BattleEvent::Kind kind, int timeoutMs, int atLeast = 1) {
        return ::waitFor([&] { return count(kind) >= atLeast; }, timeoutMs);
    }
    void connectAndFind() {
        client->connect();
        client->findOpponent();
    }

    std::unique_ptr<battle::BattleClient> client;
    std::vector<battle::BattleEvent> events;
};
