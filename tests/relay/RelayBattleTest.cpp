#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <nats/nats.h>

#include "LocalRelay.h"
#include "Players.h"
#include "desktop/battle/BattleWire.h"

using battle::BattleEvent;
using Kind = battle::BattleEvent::Kind;

namespace {

constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr const char* WRONG = "22,0,1,0,0,0,0";
constexpr const char* STOOL = "55,0,1,0,0,0,0";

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
        natsOptions_SetCustomInboxPrefix(opts, battle::inboxPrefixFor(s.player).c_str());
        natsOptions_SetErrorHandler(opts, &RawPlayer::onError, this);
        status = natsConnection_Connect(&nc, opts);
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

battle::WireMessage gameMessage(const std::string& battleId, const std::string& sender, std::uint64_t seq,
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

void matchUp(TestPlayer& a, TestPlayer& b) {
    a.connectAndFind();
    b.connectAndFind();
    ASSERT_TRUE(a.waitFor(Kind::Matched, 10000));
    ASSERT_TRUE(b.waitFor(Kind::Matched, 10000));
}

}  // namespace

TEST(RelayBattleTest, TwoPlayersAreMatchedRaceAndFileOneReportEach) {
    LocalRelay relay(false, {"ann", "bob"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    TestPlayer ann(relay, "ann"), bob(relay, "bob");
    matchUp(ann, bob);

    const BattleEvent* annMatch = ann.first(Kind::Matched);
    const BattleEvent* bobMatch = bob.first(Kind::Matched);
    EXPECT_EQ(annMatch->match.battleId, bobMatch->match.battleId);
    EXPECT_EQ(annMatch->match.battleId.size(), 32u);
    EXPECT_EQ(annMatch->match.opponent, "bob");
    EXPECT_EQ(bobMatch->match.opponent, "ann");

    ann.client->send(FIND);
    ann.client->send(STOOL);
    ann.client->send(WRONG);
    bob.client->send(FIND);
    ASSERT_TRUE(bob.waitFor(Kind::Received, 5000, 3));
    ASSERT_TRUE(ann.waitFor(Kind::Received, 5000, 1));
    std::vector<std::string> got = bob.received();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{FIND, WRONG, STOOL}));
    EXPECT_EQ(ann.received(), std::vector<std::string>{FIND});

    ann.client->submitReport("{'data':[{'rk_uid':'ann'}]}");
    bob.client->submitReport("{'data':[{'rk_uid':'bob'}]}");
    EXPECT_TRUE(ann.waitFor(Kind::ReportStored, 10000));
    EXPECT_TRUE(bob.waitFor(Kind::ReportStored, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(ann.count(Kind::ReportStored), 1);
    EXPECT_EQ(ann.count(Kind::Received), 1);
    EXPECT_EQ(bob.count(Kind::Received), 3);
    EXPECT_EQ(ann.count(Kind::ReportFailed) + bob.count(Kind::ReportFailed), 0);
}

TEST(RelayBattleTest, ForgedDuplicatedForeignUnknownAndTooFastMessagesAreIgnored) {
    LocalRelay relay(false, {"ann", "bob", "eve"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    TestPlayer ann(relay, "ann"), bob(relay, "bob");
    matchUp(ann, bob);
    const std::string battleId = ann.first(Kind::Matched)->match.battleId;

    RawPlayer rawBob(relay.settings("bob"));
    RawPlayer eve(relay.settings("eve"));
    ASSERT_EQ(rawBob.status, NATS_OK);
    ASSERT_EQ(eve.status, NATS_OK);
    const std::string toAnn = battle::battleSubject("bob", "ann", battleId);

    // Bob's own numbers from 1000 on, apart from the real client's.
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1000, FIND, 100));
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1000, FIND, 100));            // duplicate
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1001, "77,0,1,0,0,0,0", 200));  // unknown code
    rawBob.publish(toAnn, gameMessage("0123456789abcdef0123456789abcdef", "bob", 1002, FIND, 300));  // other battle
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1003, "{not a code", 300));  // unknown code
    // Five finds inside one second: the fifth is not a person's.
    for (std::uint64_t i = 0; i < 5; ++i) rawBob.publish(toAnn, gameMessage(battleId, "bob", 1010 + i, FIND, 2000 + 100 * i));

    // Eve speaks as herself, then as bob (her body names bob), then tries
    // the relay subject of bob, which the relay does not let her use.
    eve.publish(battle::battleSubject("eve", "ann", battleId), gameMessage(battleId, "eve", 1, FIND, 100));
    eve.publish(battle::battleSubject("eve", "ann", battleId), gameMessage(battleId, "bob", 2000, FIND, 100));
    eve.publish(toAnn, gameMessage(battleId, "bob", 2001, FIND, 3500));
    // Nor may she listen to what is said to ann.
    natsConnection_Subscribe(&eve.sub, eve.nc, "sharpeyes.from.*.to.ann.>", &RawPlayer::onMessage, &eve);
    natsConnection_FlushTimeout(eve.nc, 2000);
    bob.client->send(FIND);

    // 1 + 4 finds from raw bob, 1 from the real bob.
    ASSERT_TRUE(ann.waitFor(Kind::Received, 5000, 6));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(ann.count(Kind::Received), 6);
    for (const std::string& text : ann.received()) EXPECT_EQ(text, FIND);
    std::vector<std::string> whyDropped;
    for (const auto& e : ann.events) {
        if (e.kind == Kind::Dropped) whyDropped.push_back(e.text);
    }
    std::sort(whyDropped.begin(), whyDropped.end());
    EXPECT_EQ(whyDropped, (std::vector<std::string>{"finds faster than a person taps", "forged sender",
                                                    "not from the opponent", "not from the opponent", "unknown code",
                                                    "unknown code"}));
    EXPECT_EQ(eve.overheard.load(), 0);
    EXPECT_GE(eve.errors.load(), 1);  // the relay refused her
}

TEST(RelayBattleTest, AWaitingPlayerWhoCancelsIsNotMatched) {
    LocalRelay relay(false, {"ann", "bob", "cat"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    TestPlayer ann(relay, "ann");
    ann.connectAndFind();
    ASSERT_TRUE(ann.waitFor(Kind::Connected, 5000));
    ASSERT_TRUE(waitFor([&] { return lobbyHolds(lobbySlots(relay.settings("bob")), "ann"); }, 5000));
    ann.client->cancelSearch();
    EXPECT_TRUE(waitFor([&] { return lobbyHolds(lobbySlots(relay.settings("bob")), "ann", false); }, 3000));

    TestPlayer bob(relay, "bob"), cat(relay, "cat");
    bob.connectAndFind();
    ASSERT_TRUE(bob.waitFor(Kind::Connected, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bob.count(Kind::Matched), 0);
    cat.connectAndFind();
    // Bounded, with room for a machine under load: a claim whose notice is
    // slow is given up and made again, which can take several rounds.
    ASSERT_TRUE(cat.waitFor(Kind::Matched, 25000));
    ASSERT_TRUE(bob.waitFor(Kind::Matched, 25000));
    EXPECT_EQ(cat.first(Kind::Matched)->match.opponent, "bob");
    EXPECT_EQ(ann.count(Kind::Matched), 0);
}
