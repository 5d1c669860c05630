// A player with a valid key of its own tries what a game never would, one
// row per way found to hurt a race: each is refused or contained, and the
// honest pair's battle beside it is unharmed.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nats/nats.h>

#include "LocalRelay.h"
#include "Players.h"
#include "desktop/battle/BattleWire.h"

using Kind = battle::BattleEvent::Kind;

namespace {

constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr int NODE_PLACES = 120;

// Ann and bob matched and racing, as honest games.
struct HonestPair {
    explicit HonestPair(const LocalRelay& relay) : ann(relay, "ann"), bob(relay, "bob") {
        matchUp(ann, bob);
        if (const auto* m = ann.first(Kind::Matched)) battleId = m->match.battleId;
    }
    // Bob's find reaches ann, and nothing else did.
    void bobsFindArrivesAlone() {
        bob.client->send(FIND);
        EXPECT_TRUE(ann.waitFor(Kind::Received, 3000)) << "the honest find did not arrive";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(ann.received(), std::vector<std::string>{FIND});
        EXPECT_EQ(ann.client->droppedCount(), 0u) << "something else reached ann";
    }
    TestPlayer ann, bob;
    std::string battleId;
};

battle::WireMessage bare(battle::WireKind kind, const std::string& sender, const std::string& battleId) {
    battle::WireMessage m;
    m.kind = kind;
    m.sender = sender;
    m.battle = battleId;
    m.nonce = battle::randomId();
    return m;
}

void publishRaw(RawPlayer& p, const std::string& subject, const std::string& data, const char* reply = nullptr) {
    if (reply) {
        natsConnection_PublishRequest(p.nc, subject.c_str(), reply, data.data(), static_cast<int>(data.size()));
    } else {
        natsConnection_Publish(p.nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
    }
    natsConnection_FlushTimeout(p.nc, 2000);
}

}  // namespace

TEST(RelayAbuseTest, EveryWayFoundToHurtARaceIsRefusedOrContained) {
    LocalRelay::Options options;
    options.maxConnections = NODE_PLACES;
    LocalRelay relay(false, {"ann", "bob", "cat", "dan", "eve", "mal"}, options);
    ASSERT_TRUE(relay.started()) << relay.startLog();
    ServiceView relayView(relay.serviceSettings());

    struct Row {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Row> rows = {
        {"a flood of big messages at a player outside any battle", [&] {
             HonestPair pair(relay);
             RawPlayer mal(relay.settings("mal"));
             ASSERT_EQ(mal.status, NATS_OK);
             const std::string big(4000, 'x');
             // Straight at ann: the relay does not let a player address another.
             for (int i = 0; i < 200; ++i) {
                 natsConnection_PublishString(mal.nc, battle::battleSubject("mal", "ann", pair.battleId).c_str(), big.c_str());
             }
             // At the referee: thrown away there.
             for (int i = 0; i < 2000; ++i) {
                 natsConnection_PublishString(mal.nc, battle::refereeSubject("mal").c_str(), big.c_str());
             }
             natsConnection_FlushTimeout(mal.nc, 5000);
             // The relay's refusal comes back on a thread of the library's own.
             EXPECT_TRUE(waitFor([&] { return mal.errors.load() >= 1; }, 3000));
             pair.bobsFindArrivesAlone();
         }},
        {"a flooder in a battle is cut off and its opponent wins, reported once", [&] {
             TestPlayer cat(relay, "cat"), mal(relay, "mal");
             ASSERT_NO_FATAL_FAILURE(matchUp(cat, mal));
             const std::string id = cat.first(Kind::Matched)->match.battleId;
             const std::uint64_t before = relayView.resultCount();
             RawPlayer flooder(relay.settings("mal"));
             for (std::uint64_t i = 0; i < 300; ++i) {
                 natsConnection_PublishString(flooder.nc, battle::refereeSubject("mal").c_str(),
                                              battle::encode(gameMessage(id, "mal", 5000 + i, "55,0,1,0,0,0,0", 0)).c_str());
             }
             natsConnection_FlushTimeout(flooder.nc, 5000);
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             // Its finds count for nothing now.
             mal.client->send(FIND);
             mal.client->submitReport("{'data':['mal won']}");
             cat.client->submitReport("{'data':['cat']}");
             std::optional<nlohmann::json> result;
             ASSERT_TRUE(waitFor([&] { return (result = relayView.result(id)).has_value(); }, 8000));
             EXPECT_EQ((*result)["winner"], "cat");
             EXPECT_EQ((*result)["end"], "opponent cut off");
             for (const auto& p : (*result)["players"]) {
                 if (p["name"] != "mal") continue;
                 EXPECT_EQ(p["finds"], 0);
                 EXPECT_TRUE(p["cut_off"].get<bool>());
             }
             std::this_thread::sleep_for(std::chrono::milliseconds(500));
             EXPECT_EQ(relayView.resultCount(), before + 1);
             // The stools got to cat no faster than the referee took them, and
             // what cat kept of them is bounded.
             EXPECT_LE(cat.count(Kind::Received), 60);
         }},
        {"a sender forged through the lobby's direct reads", [&] {
             HonestPair pair(relay);
             RawPlayer eve(relay.settings("eve"));
             const std::string reflected = battle::battleSubject("bob", "ann", pair.battleId);
             publishRaw(eve, "$JS.API.DIRECT.GET.KV_SE_LOBBY.$KV.SE_LOBBY.waiting", "", reflected.c_str());
             publishRaw(eve, "$KV.SE_LOBBY.waiting", battle::encode(gameMessage(pair.battleId, "bob", 1, FIND, 0)));
             // The relay's refusal comes back on a thread of the library's own.
             EXPECT_TRUE(waitFor([&] { return eve.errors.load() >= 1; }, 3000));
             pair.bobsFindArrivesAlone();
         }},
        {"nine finds sent at once, back-dated a quarter second apart", [&] {
             HonestPair pair(relay);
             RawPlayer rawBob(relay.settings("bob"));
             for (std::uint64_t i = 0; i < 9; ++i) {
                 natsConnection_PublishString(
                     rawBob.nc, battle::refereeSubject("bob").c_str(),
                     battle::encode(gameMessage(pair.battleId, "bob", 1000 + i, FIND, 250 * static_cast<std::int64_t>(i))).c_str());
             }
             natsConnection_FlushTimeout(rawBob.nc, 2000);
             ASSERT_TRUE(pair.ann.waitFor(Kind::Received, 3000));
             std::this_thread::sleep_for(std::chrono::milliseconds(800));
             EXPECT_EQ(pair.ann.count(Kind::Received), 1);
         }},
        {"the lobby filled, rolled up, deleted or made again by a player", [&] {
             RawPlayer eve(relay.settings("eve"));
             const std::uint64_t lobbyBefore = relayView.streamInfo("KV_SE_LOBBY").first;
             const std::uint64_t resultsBefore = relayView.resultCount();
             for (int i = 0; i < 20; ++i) publishRaw(eve, "$KV.SE_LOBBY.junk" + std::to_string(i), "junk");
             natsMsg* rollup = nullptr;
             natsMsg_Create(&rollup, "$KV.SE_LOBBY.waiting", nullptr, "", 0);
             natsMsgHeader_Set(rollup, "Nats-Rollup", "all");
             natsConnection_PublishMsg(eve.nc, rollup);
             natsMsg_Destroy(rollup);
             publishRaw(eve, "$JS.API.STREAM.DELETE.KV_SE_LOBBY", "");
             publishRaw(eve, "$JS.API.STREAM.CREATE.KV_SE_LOBBY", "{\"name\":\"KV_SE_LOBBY\",\"subjects\":[\"sharpeyes.from.>\"]}");
             publishRaw(eve, "$JS.API.STREAM.PURGE.SE_RESULTS", "");
             publishRaw(eve, "sharpeyes.results.x", "{'data':['eve won']}");
             // The relay's refusal comes back on a thread of the library's own.
             EXPECT_TRUE(waitFor([&] { return eve.errors.load() >= 1; }, 3000));
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
             EXPECT_EQ(relayView.streamInfo("KV_SE_LOBBY").first, lobbyBefore);
             EXPECT_EQ(relayView.resultCount(), resultsBefore);
             // Made by the relay at its start, kept in files, and still matching.
             EXPECT_TRUE(relayView.streamInfo("KV_SE_LOBBY").second);
             EXPECT_TRUE(relayView.streamInfo("KV_SE_BATTLES").second);
             EXPECT_TRUE(relayView.streamInfo("SE_RESULTS").second);
             HonestPair pair(relay);
             pair.bobsFindArrivesAlone();
         }},
        {"bodies oversized, malformed, in another's name or of another battle", [&] {
             HonestPair pair(relay);
             RawPlayer rawBob(relay.settings("bob"));
             const std::string toReferee = battle::refereeSubject("bob");
             battle::WireMessage big = gameMessage(pair.battleId, "bob", 2000, FIND, 0);
             big.text = std::string(FIND) + std::string(5000, '0');
             publishRaw(rawBob, toReferee, battle::encode(big));
             publishRaw(rawBob, toReferee, "{\"k\":\"game\",\"b\":");
             publishRaw(rawBob, toReferee, battle::encode(gameMessage(pair.battleId, "ann", 2001, FIND, 0)));
             publishRaw(rawBob, toReferee, battle::encode(gameMessage(battle::randomId(), "bob", 2002, FIND, 0)));
             publishRaw(rawBob, toReferee, battle::encode(gameMessage(pair.battleId, "bob", 2003, "77,0,1,0,0,0,0", 0)));
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             pair.bobsFindArrivesAlone();
         }},
        {"the same key connecting again replaces the older search", [&] {
             TestPlayer first(relay, "ann");
             first.connectAndFind();
             ASSERT_TRUE(first.waitFor(Kind::Connected, 3000));
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
             TestPlayer second(relay, "ann"), bob(relay, "bob");
             second.connectAndFind();
             ASSERT_TRUE(second.waitFor(Kind::Connected, 3000));
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
             bob.connectAndFind();
             ASSERT_TRUE(bob.waitFor(Kind::Matched, 5000));
             EXPECT_TRUE(second.waitFor(Kind::Matched, 3000));
             std::this_thread::sleep_for(std::chrono::milliseconds(1200));
             EXPECT_EQ(first.count(Kind::Matched), 0);
             EXPECT_EQ(bob.count(Kind::Matched), 1);
         }},
        {"a search asked again and again is answered with one battle", [&] {
             RawPlayer cat(relay.settings("cat"));
             struct Heard {
                 std::mutex mutex;
                 std::vector<battle::WireMessage> matches;
             } heard;
             natsSubscription* sub = nullptr;
             natsConnection_Subscribe(&sub, cat.nc, battle::inboxSubjectFor("cat").c_str(),
                                      [](natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
                                          auto* h = static_cast<Heard*>(closure);
                                          auto m = battle::decode(std::string(natsMsg_GetData(msg),
                                                                              static_cast<std::size_t>(natsMsg_GetDataLength(msg))));
                                          natsMsg_Destroy(msg);
                                          std::lock_guard<std::mutex> lock(h->mutex);
                                          if (m && m->kind == battle::WireKind::Match) h->matches.push_back(*m);
                                      },
                                      &heard);
             natsConnection_FlushTimeout(cat.nc, 2000);
             battle::WireMessage seek = bare(battle::WireKind::Seek, "cat", "");
             publishRaw(cat, battle::matchmakerSubject("cat"), battle::encode(seek));
             TestPlayer dan(relay, "dan");
             dan.connectAndFind();
             ASSERT_TRUE(dan.waitFor(Kind::Matched, 5000));
             // Asked again (its answer lost, say), and cancelled too late.
             publishRaw(cat, battle::matchmakerSubject("cat"), battle::encode(seek));
             battle::WireMessage cancel = seek;
             cancel.kind = battle::WireKind::Cancel;
             publishRaw(cat, battle::matchmakerSubject("cat"), battle::encode(cancel));
             publishRaw(cat, battle::matchmakerSubject("cat"), battle::encode(seek));
             ASSERT_TRUE(waitFor([&] {
                 std::lock_guard<std::mutex> lock(heard.mutex);
                 // Copies of one request still waiting for the match-maker count once.
                 return heard.matches.size() >= 2;
             }, 3000));
             std::lock_guard<std::mutex> lock(heard.mutex);
             for (const auto& m : heard.matches) {
                 EXPECT_EQ(m.battle, dan.first(Kind::Matched)->match.battleId);
                 EXPECT_EQ(m.opponent, "dan");
             }
             natsSubscription_Destroy(sub);
         }},
        {"a flood of requests to the match-maker", [&] {
             RawPlayer eve(relay.settings("eve"));
             for (int i = 0; i < 20000; ++i) {
                 natsConnection_PublishString(eve.nc, battle::matchmakerSubject("eve").c_str(),
                                              battle::encode(bare(battle::WireKind::Cancel, "eve", "")).c_str());
             }
             natsConnection_FlushTimeout(eve.nc, 5000);
             // Eve's requests take the match-maker's one thread only at a game's pace.
             TestPlayer cat(relay, "cat"), dan(relay, "dan");
             cat.connectAndFind();
             dan.connectAndFind();
             ASSERT_TRUE(cat.waitFor(Kind::Matched, 3000) && dan.waitFor(Kind::Matched, 3000));
             EXPECT_EQ(cat.first(Kind::Matched)->match.opponent, "dan");
         }},
        {"connections that never log in", [&] {
             // More silent sockets than the node has places for.
             std::vector<int> silent;
             const std::string url = relay.urls().at(0);
             sockaddr_in addr{};
             addr.sin_family = AF_INET;
             addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
             addr.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
             for (int i = 0; i < NODE_PLACES + 30; ++i) {
                 int fd = socket(AF_INET, SOCK_STREAM, 0);
                 if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) silent.push_back(fd);
                 else close(fd);
             }
             // Dropped by the node well within a second and a half.
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             int dropped = 0;
             for (int fd : silent) {
                 char buffer[4096];
                 // The greeting, then the end: a dropped login reads to its end at once.
                 pollfd p{fd, POLLIN, 0};
                 while (poll(&p, 1, 0) > 0) {
                     ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                     if (n <= 0) {
                         ++dropped;
                         break;
                     }
                 }
                 close(fd);
             }
             EXPECT_GE(dropped, NODE_PLACES - 10) << "of " << silent.size();
             HonestPair pair(relay);
             pair.bobsFindArrivesAlone();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.run();
    }
    if (HasFailure()) std::fprintf(stderr, "%s", relay.serviceLog().c_str());
}
