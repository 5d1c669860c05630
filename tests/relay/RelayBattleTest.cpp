/*
 * Plays battles between test players over a relay that each test starts for itself, and checks
 * what both sides are told. A test stops at once if its relay did not start. Players then connect
 * and, in the matching tests, search; everything they learn arrives later as events, so each step
 * waits for the event it depends on, with a time limit. Fixed pauses stand where no event can be
 * awaited, mostly before checking that something did not happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include <nats/nats.h>

#include "LocalRelay.h"
#include "Players.h"
#include "RefusingGate.h"
#include "WebSocketPlayer.h"
#include "desktop/battle/BattleWire.h"

using battle::BattleEvent;
using Kind = battle::BattleEvent::Kind;

namespace {

// Three different move texts, so a received list shows which ones arrived. In the referee's count
// below FIND adds a find and WRONG takes a point off, while STOOL changes neither number.
constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr const char* WRONG = "22,0,1,0,0,0,0";
constexpr const char* STOOL = "55,0,1,0,0,0,0";

}  // namespace

TEST(RelayBattleTest, TwoPlayersAreMatchedRaceAndTheRefereeFilesOneReport) {
    LocalRelay relay(false, {"ann", "bob"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    // The relay is ready when the script returns: a match at once.
    TestPlayer ann(relay, "ann"), bob(relay, "bob");
    ann.connectAndFind();
    bob.connectAndFind();
    ASSERT_TRUE(ann.waitFor(Kind::Matched, 2000));
    ASSERT_TRUE(bob.waitFor(Kind::Matched, 2000));

    // The two waits above guarantee that both first Matched events exist before they are read
    // here.
    const BattleEvent* annMatch = ann.first(Kind::Matched);
    const BattleEvent* bobMatch = bob.first(Kind::Matched);
    const std::string battleId = annMatch->match.battleId;
    EXPECT_EQ(battleId, bobMatch->match.battleId);
    EXPECT_EQ(battleId.size(), 32u);
    EXPECT_EQ(annMatch->match.opponent, "bob");
    EXPECT_EQ(bobMatch->match.opponent, "ann");

    ann.client->send(FIND);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ann.client->send(STOOL);
    ann.client->send(WRONG);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ann.client->send(FIND);
    bob.client->send(FIND);
    // Ann sent four moves and bob one. Both must have been passed on before the reports go in,
    // since the two reports end the battle.
    ASSERT_TRUE(bob.waitFor(Kind::Received, 5000, 4));
    ASSERT_TRUE(ann.waitFor(Kind::Received, 5000, 1));
    std::vector<std::string> got = bob.received();
    // Only the set of moves is checked, not the order of arrival. Sorted as text, "11", "22" and
    // "55" give FIND, FIND, WRONG, STOOL.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{FIND, FIND, WRONG, STOOL}));
    EXPECT_EQ(ann.received(), std::vector<std::string>{FIND});

    ann.client->submitReport("{'data':[{'rk_uid':'ann'}]}");
    bob.client->submitReport("{'data':[{'rk_uid':'bob'}]}");
    EXPECT_TRUE(ann.waitFor(Kind::ReportStored, 10000));
    EXPECT_TRUE(bob.waitFor(Kind::ReportStored, 10000));
    ServiceView relayView(relay.serviceSettings());
    std::optional<nlohmann::json> result;
    // The lambda keeps the result it polls for, so the checks below read the very one that ended
    // the wait. The result is waited for separately because ReportStored speaks only of a player's
    // own report.
    ASSERT_TRUE(waitFor([&] { return (result = relayView.result(battleId)).has_value(); }, 5000));
    // Leaves time for a second result to turn up; counting straight away could miss a duplicate.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(relayView.resultCount(), 1u);
    // By the referee's own count: ann 2 finds less 1 wrong tap, bob 1: a
    // tie, and whoever found last wins it.
    std::map<std::string, nlohmann::json> byName;
    // Keyed by name so that the checks do not depend on the order of the players in the result.
    for (const auto& p : (*result)["players"]) byName[p["name"].get<std::string>()] = p;
    EXPECT_EQ(byName["ann"]["finds"], 2);
    EXPECT_EQ(byName["ann"]["score"], 1);
    EXPECT_EQ(byName["bob"]["finds"], 1);
    EXPECT_EQ(byName["ann"]["report"], "{'data':[{'rk_uid':'ann'}]}");
    EXPECT_EQ((*result)["end"], "both reported");
    // The wait above is content with the first event; the exact count also catches a report
    // confirmed twice.
    EXPECT_EQ(ann.count(Kind::ReportStored), 1);
    EXPECT_EQ(ann.count(Kind::ReportFailed) + bob.count(Kind::ReportFailed), 0);
}

// Ann searches and cancels, bob then searches alone, and cat comes last. Bob must stay unmatched
// until cat arrives, which shows that ann's place in the queue is really gone.
TEST(RelayBattleTest, AWaitingPlayerWhoCancelsIsNotMatched) {
    LocalRelay relay(false, {"ann", "bob", "cat"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    TestPlayer ann(relay, "ann");
    ann.connectAndFind();
    ASSERT_TRUE(ann.waitFor(Kind::Connected, 5000));
    // Connected does not say that the search has been taken in, and no event is awaited for the
    // cancel either. The pauses keep the order search, cancel, bob's search; if bob came before
    // the cancel, he could rightly be matched with ann.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ann.client->cancelSearch();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    TestPlayer bob(relay, "bob"), cat(relay, "cat");
    bob.connectAndFind();
    ASSERT_TRUE(bob.waitFor(Kind::Connected, 5000));
    // A match with ann would have to show up within this half second for the next line to catch
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bob.count(Kind::Matched), 0);
    cat.connectAndFind();
    ASSERT_TRUE(cat.waitFor(Kind::Matched, 10000));
    ASSERT_TRUE(bob.waitFor(Kind::Matched, 10000));
    EXPECT_EQ(cat.first(Kind::Matched)->match.opponent, "bob");
    EXPECT_EQ(ann.count(Kind::Matched), 0);
}

// A relay node now and then turns a good key away; the client tries again.
// A key that is refused every time still leaves the player without a relay.
TEST(RelayBattleTest, AKeyTurnedAwayOnceStillConnectsAndOneAlwaysRefusedDoesNot) {
    LocalRelay relay(false, {"ann"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    const std::string url = relay.urls().at(0);
    const int nodePort = std::stoi(url.substr(url.rfind(':') + 1));
    // One refusal must end in Connected; 1000 stands for a key that is refused every time.
    struct Case {
        int refusals;
        Kind outcome;
    };
    for (const Case& c : {Case{1, Kind::Connected}, Case{1000, Kind::RelayUnavailable}}) {
        SCOPED_TRACE("refusals " + std::to_string(c.refusals));
        // Each case gets a new gate and a new player, so both counts start afresh. The gate is
        // declared first and therefore outlives the player that connects through it.
        RefusingGate gate(nodePort, c.refusals);
        TestPlayer ann(relay, "ann", {gate.url()});
        ann.client->connect();
        // Waits for either outcome, so a wrong one fails at the count below instead of running out
        // the time.
        ASSERT_TRUE(waitFor([&] { return ann.count(Kind::Connected) + ann.count(Kind::RelayUnavailable) > 0; }, 5000));
        EXPECT_EQ(ann.count(c.outcome), 1);
        // Without this, the Connected case could pass with the gate never having refused anything.
        EXPECT_GE(gate.refused(), 1);
    }
}

TEST(RelayBattleTest, OverTlsPlayersRaceAndAClientThatCannotVouchForTheNodeIsRefused) {
    LocalRelay::Options tls;
    tls.tls = true;
    LocalRelay relay(false, {"ann", "bob"}, tls);
    ASSERT_TRUE(relay.started()) << relay.startLog();
    ASSERT_EQ(relay.urls().at(0).rfind("tls://", 0), 0u);
    ASSERT_FALSE(relay.settings("ann").caFile.empty());
    {
        TestPlayer ann(relay, "ann"), bob(relay, "bob");
        // A fatal failure inside matchUp only leaves that helper; the macro makes it end this test
        // as well.
        ASSERT_NO_FATAL_FAILURE(matchUp(ann, bob));
        bob.client->send(FIND);
        EXPECT_TRUE(ann.waitFor(Kind::Received, 5000));
    }
    // Another relay's authority does not vouch for this one's node, and a
    // client that does not speak TLS is not let in.
    LocalRelay other(false, {"ann"}, tls);
    ASSERT_TRUE(other.started()) << other.startLog();
    // Both bad settings start from ann's working ones and change only how the node is reached or
    // checked, so her key cannot be the cause of the refusal.
    battle::RelaySettings wrongAuthority = relay.settings("ann");
    wrongAuthority.caFile = other.settings("ann").caFile;
    battle::RelaySettings plain = relay.settings("ann");
    plain.caFile.clear();
    plain.servers = {"nats://" + relay.urls().at(0).substr(6)};
    for (const battle::RelaySettings& s : {wrongAuthority, plain}) {
        SCOPED_TRACE(s.caFile.empty() ? "no TLS" : "another authority");
        battle::BattleClient::Options o;
        o.relay = s;
        battle::BattleClient client(o);
        client.connect();
        std::vector<BattleEvent> events;
        ASSERT_TRUE(waitFor([&] {
            // Events are gathered over several polls, and the first must already be the refusal: a
            // client that got in before failing would not pass.
            for (auto& e : client.takeEvents()) events.push_back(e);
            return !events.empty();
        }, 5000));
        EXPECT_EQ(events.front().kind, Kind::RelayUnavailable) << events.front().text;
    }
}

// The browser build races desktop players through the same match-maker and
// referee, over a node's WebSocket.
TEST(RelayBattleTest, ABrowserPlayerOnAWebSocketRacesADesktopPlayer) {
    LocalRelay::Options ws;
    ws.websocket = true;
    LocalRelay relay(false, {"ann", "bob"}, ws);
    ASSERT_TRUE(relay.started()) << relay.startLog();
    WebSocketPlayer bob(relay.webSocketPort(0), relay.settings("bob"));
    ASSERT_TRUE(bob.ready()) << bob.why();
    // Bob's search is written by hand as a wire message. He has to be ready first, because his
    // login also subscribes him to the inbox where the match is heard.
    battle::WireMessage seek;
    seek.kind = battle::WireKind::Seek;
    seek.sender = "bob";
    seek.nonce = battle::randomId();
    bob.publish(battle::matchmakerSubject("bob"), seek);

    TestPlayer ann(relay, "ann");
    ann.connectAndFind();
    ASSERT_TRUE(ann.waitFor(Kind::Matched, 5000));
    const std::string battleId = ann.first(Kind::Matched)->match.battleId;
    // Filters a fresh copy of bob's messages on every call, so it can be polled. The waits for a
    // non-empty list come before each use of element 0, the earliest message of that kind.
    auto heardOf = [&](battle::WireKind kind) {
        std::vector<battle::WireMessage> found;
        for (const auto& m : bob.heard()) {
            if (m.kind == kind) found.push_back(m);
        }
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !heardOf(battle::WireKind::Match).empty(); }, 3000));
    EXPECT_EQ(heardOf(battle::WireKind::Match)[0].battle, battleId);
    EXPECT_EQ(heardOf(battle::WireKind::Match)[0].opponent, "ann");

    bob.publish(battle::refereeSubject("bob"), gameMessage(battleId, "bob", 1, FIND, 100));
    ASSERT_TRUE(ann.waitFor(Kind::Received, 3000));
    ann.client->send(FIND);
    ASSERT_TRUE(waitFor([&] { return !heardOf(battle::WireKind::Game).empty(); }, 3000));
    EXPECT_EQ(heardOf(battle::WireKind::Game)[0].text, FIND);
    EXPECT_EQ(heardOf(battle::WireKind::Game)[0].sender, "ann");
    // The browser acknowledges ann's find, and she stops offering it.
    battle::WireMessage ack;
    ack.kind = battle::WireKind::Ack;
    ack.battle = battleId;
    ack.sender = "bob";
    // The sequence number is copied from ann's message, so the acknowledgement names exactly the
    // find she sent.
    ack.seq = heardOf(battle::WireKind::Game)[0].seq;
    bob.publish(battle::refereeSubject("bob"), ack);
    // Gives ann a second in which she could offer the find again; the count must still be zero
    // after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(ann.client->resentCount(), 0u);
}
