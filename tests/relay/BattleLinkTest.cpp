#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/battle/BattleClient.h"
#include "desktop/battle/BattleLink.h"

using namespace battle;
using Kind = BattleEvent::Kind;

namespace {

// A battle link on a clock the test moves, with what it sent and said.
struct LinkOnABench {
    LinkOnABench()
        : link(MatchInfo{"b1", "ann", "bob"}, BattleLink::Timing{}, 0,
               [this](const WireMessage& m) { sent.push_back(m); }, [this](BattleEvent e) { events.push_back(e); }) {}
    int sentOf(WireKind kind) const {
        int n = 0;
        for (const auto& m : sent) n += m.kind == kind;
        return n;
    }
    int eventsOf(Kind kind) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }
    void runTo(std::int64_t untilMs, std::int64_t stepMs = 50) {
        for (; now <= untilMs; now += stepMs) link.upkeep(now);
    }
    WireMessage fromBob(WireKind kind) {
        WireMessage m;
        m.kind = kind;
        m.battle = "b1";
        m.sender = "bob";
        return m;
    }
    WireMessage fromReferee(WireKind kind) {
        WireMessage m = fromBob(kind);
        m.sender = RELAY_SENDER;
        return m;
    }

    std::vector<WireMessage> sent;
    std::vector<BattleEvent> events;
    BattleLink link;
    std::int64_t now = 0;
};

}  // namespace

// Handing the report over used to hold the client's worker for up to 15 s:
// no acknowledgements, heartbeats or messages meanwhile.
TEST(BattleLinkTest, TheReportIsOfferedOnATimerWhileTheBattleGoesOn) {
    LinkOnABench bench;
    bench.link.fileReport("{'data':[]}", 0);
    bench.runTo(3000);
    EXPECT_GE(bench.sentOf(WireKind::Report), 5);
    EXPECT_GE(bench.sentOf(WireKind::Heartbeat), 3);
    // The opponent's find in the meantime is acknowledged and handed over.
    WireMessage find = bench.fromBob(WireKind::Game);
    find.seq = 1;
    find.text = "11,0,1,0,0,0,0";
    bench.link.hear(find, "bob", 0, bench.now);
    EXPECT_EQ(bench.sentOf(WireKind::Ack), 1);
    EXPECT_EQ(bench.eventsOf(Kind::Received), 1);
    // Receipts come only from the referee.
    bench.link.hear(bench.fromBob(WireKind::ReportAck), "bob", 0, bench.now);
    EXPECT_EQ(bench.eventsOf(Kind::ReportStored), 0);
    bench.link.hear(bench.fromReferee(WireKind::ReportAck), RELAY_SENDER, 0, bench.now);
    bench.link.hear(bench.fromReferee(WireKind::ReportAck), RELAY_SENDER, 0, bench.now);
    EXPECT_EQ(bench.eventsOf(Kind::ReportStored), 1);
    const int offered = bench.sentOf(WireKind::Report);
    bench.runTo(bench.now + 2000);
    EXPECT_EQ(bench.sentOf(WireKind::Report), offered);
    // Nothing left to resend: the goodbye, once.
    EXPECT_TRUE(bench.link.over());
    EXPECT_EQ(bench.sentOf(WireKind::Bye), 1);
    bench.link.leave();
    EXPECT_EQ(bench.sentOf(WireKind::Bye), 1);
}

TEST(BattleLinkTest, AReportTheRefereeNeverTakesFailsOnceAndTheBattleWindsDown) {
    LinkOnABench bench;
    bench.link.send("11,0,1,0,0,0,0", 0);  // never acknowledged
    bench.link.fileReport("{'data':[]}", 0);
    bench.link.fileReport("{'data':[1]}", 0);  // one report a battle
    const BattleLink::Timing timing;
    bench.runTo(timing.reportRetryMs + 200);
    EXPECT_EQ(bench.eventsOf(Kind::ReportFailed), 1);
    for (const auto& m : bench.sent) {
        if (m.kind == WireKind::Report) {
            EXPECT_EQ(m.text, "{'data':[]}");
        }
    }
    EXPECT_FALSE(bench.link.over());  // the find is still offered a while
    bench.runTo(timing.reportRetryMs + timing.windDownMs + 500);
    EXPECT_TRUE(bench.link.over());
    EXPECT_EQ(bench.sentOf(WireKind::Bye), 1);
    EXPECT_EQ(bench.eventsOf(Kind::ReportFailed), 1);
    // A silent opponent during a battle whose report is filed has not "left".
    EXPECT_EQ(bench.eventsOf(Kind::OpponentLeft), 0);
}

TEST(BattleLinkTest, AnOpponentSilentTooLongHasLeftAndAcksFromTheRefereeCount) {
    LinkOnABench bench;
    bench.link.send("11,0,1,0,0,0,0", 0);
    WireMessage ack = bench.fromReferee(WireKind::Ack);
    ack.seq = bench.sent.back().seq;
    // An acknowledgement under the opponent's name in a foreign subject is not one.
    WireMessage forged = bench.fromBob(WireKind::Ack);
    forged.seq = ack.seq;
    EXPECT_FALSE(bench.link.hear(forged, "eve", 0, 10).handled);
    EXPECT_TRUE(bench.link.hear(ack, RELAY_SENDER, 0, 10).handled);
    bench.runTo(BattleLink::Timing{}.opponentSilentMs + 500);
    EXPECT_EQ(bench.sentOf(WireKind::Game), 1);  // acknowledged: not resent
    EXPECT_EQ(bench.eventsOf(Kind::OpponentLeft), 1);
}
