#pragma once
// Relay clients as the tests drive them: events gathered, looked up, waited for.

#include <atomic>
#include <chrono>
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
#include "desktop/battle/BattleWire.h"

#include <nlohmann/json.hpp>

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

// What the relay's services keep, read with their key: a test's view of the
// results stream and the lobby, which no player can read.
class ServiceView {
public:
    explicit ServiceView(const battle::RelaySettings& s) {
        natsOptions* opts = nullptr;
        natsOptions_Create(&opts);
        std::vector<const char*> servers;
        for (const auto& url : s.servers) servers.push_back(url.c_str());
        natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
        natsOptions_SetNKeyFromSeed(opts, s.nkey.c_str(), s.seedFile.c_str());
        if (!s.caFile.empty()) {
            natsOptions_SetSecure(opts, true);
            natsOptions_LoadCATrustedCertificates(opts, s.caFile.c_str());
        }
        if (natsConnection_Connect(&nc_, opts) == NATS_OK) natsConnection_JetStream(&js_, nc_, nullptr);
        natsOptions_Destroy(opts);
    }
    ~ServiceView() {
        if (js_) jsCtx_Destroy(js_);
        if (nc_) natsConnection_Destroy(nc_);
    }
    ServiceView(const ServiceView&) = delete;
    ServiceView& operator=(const ServiceView&) = delete;

    // The referee's report of a battle, or nothing yet.
    std::optional<nlohmann::json> result(const std::string& battleId) {
        if (!js_) return std::nullopt;
        natsMsg* msg = nullptr;
        jsErrCode err = static_cast<jsErrCode>(0);
        if (js_GetLastMsg(&msg, js_, "SE_RESULTS", battle::resultSubject(battleId).c_str(), nullptr, &err) != NATS_OK) {
            return std::nullopt;
        }
        nlohmann::json j = nlohmann::json::parse(
            std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))), nullptr, false);
        natsMsg_Destroy(msg);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }
    // The player waiting in the lobby, or "".
    std::string waiting() {
        if (!js_) return "";
        natsMsg* msg = nullptr;
        jsErrCode err = static_cast<jsErrCode>(0);
        if (js_GetLastMsg(&msg, js_, "KV_SE_LOBBY", "$KV.SE_LOBBY.waiting", nullptr, &err) != NATS_OK) return "";
        nlohmann::json j = nlohmann::json::parse(
            std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))), nullptr, false);
        natsMsg_Destroy(msg);
        return j.is_object() && j.contains("p") && j["p"].is_string() ? j["p"].get<std::string>() : "";
    }
    // Reports in the results stream, all battles together.
    std::uint64_t resultCount() { return streamInfo("SE_RESULTS").first; }
    // (messages, stored in files) of a stream, or (0, false).
    std::pair<std::uint64_t, bool> streamInfo(const char* stream) {
        jsStreamInfo* info = nullptr;
        jsErrCode err = static_cast<jsErrCode>(0);
        if (!js_ || js_GetStreamInfo(&info, js_, stream, nullptr, &err) != NATS_OK) return {0, false};
        std::pair<std::uint64_t, bool> out{info->State.Msgs, info->Config->Storage == js_FileStorage};
        jsStreamInfo_Destroy(info);
        return out;
    }

private:
    natsConnection* nc_ = nullptr;
    jsCtx* js_ = nullptr;
};

// A bare connection with a player's key, for saying what a game client never
// would.
struct RawPlayer {
    explicit RawPlayer(const battle::RelaySettings& s) {
        natsOptions* opts = nullptr;
        natsOptions_Create(&opts);
        std::vector<const char*> servers;
        for (const auto& url : s.servers) servers.push_back(url.c_str());
        natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
        natsOptions_SetNKeyFromSeed(opts, s.nkey.c_str(), s.seedFile.c_str());
        if (!s.caFile.empty()) {
            natsOptions_SetSecure(opts, true);
            natsOptions_LoadCATrustedCertificates(opts, s.caFile.c_str());
        }
        natsOptions_SetCustomInboxPrefix(opts, battle::inboxPrefixFor(s.player).c_str());
        natsOptions_SetErrorHandler(opts, &RawPlayer::onError, this);
        status = natsConnection_Connect(&nc, opts);
        // The relay turns a good key away now and then; so does the client.
        for (int tries = 1; status == NATS_CONNECTION_AUTH_FAILED && tries < 4; ++tries) {
            status = natsConnection_Connect(&nc, opts);
        }
        natsOptions_Destroy(opts);
    }
    ~RawPlayer() {
        if (sub) natsSubscription_Destroy(sub);
        if (nc) natsConnection_Destroy(nc);
    }
    void publish(const std::string& subject, const battle::WireMessage& m) {
        const std::string data = battle::encode(m);
        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
        natsConnection_FlushTimeout(nc, 2000);
    }
    static void onError(natsConnection*, natsSubscription*, natsStatus, void* closure) {
        ++static_cast<RawPlayer*>(closure)->errors;
    }
    static void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
        ++static_cast<RawPlayer*>(closure)->overheard;
        natsMsg_Destroy(msg);
    }

    natsConnection* nc = nullptr;
    natsSubscription* sub = nullptr;
    natsStatus status = NATS_ERR;
    std::atomic<int> errors{0};
    std::atomic<int> overheard{0};
};

inline battle::WireMessage gameMessage(const std::string& battleId, const std::string& sender, std::uint64_t seq,
                                const std::string& text, std::int64_t battleMs) {
    battle::WireMessage m;
    m.kind = battle::WireKind::Game;
    m.battle = battleId;
    m.sender = sender;
    m.seq = seq;
    m.text = text;
    m.battleMs = battleMs;
    m.wallMs = battle::wallClockMs();
    return m;
}

inline void matchUp(TestPlayer& a, TestPlayer& b) {
    a.connectAndFind();
    b.connectAndFind();
    ASSERT_TRUE(a.waitFor(battle::BattleEvent::Kind::Matched, 10000));
    ASSERT_TRUE(b.waitFor(battle::BattleEvent::Kind::Matched, 10000));
}

