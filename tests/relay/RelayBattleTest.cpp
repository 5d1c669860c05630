/*
 * Plays whole matches between real game clients over a relay that each test starts for itself, and
 * checks what the clients report as events. Clients ask for an opponent, exchange finds and file
 * reports; the tests wait for an expected event first and then count, often after a short pause so
 * that a surplus event has time to appear. Two hand-driven connections stand beside the clients:
 * one publishes arbitrary messages under a player's key, the other takes tickets and sends claims
 * at a chosen moment. Library callbacks run on other threads, so what they gather is atomic or
 * behind a mutex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include <nats/nats.h>

#include "LocalRelay.h"
#include "Players.h"
#include "RefusingGate.h"
#include "desktop/battle/BattleWire.h"

using battle::BattleEvent;
using Kind = battle::BattleEvent::Kind;

namespace {

// The three texts differ in their first field only. The receiving client passes all of them on,
// whereas one starting with 77 is dropped as an unknown code.
constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr const char* WRONG = "22,0,1,0,0,0,0";
constexpr const char* STOOL = "55,0,1,0,0,0,0";

// A bare connection with a player's key, for saying what a game client never
// would.
struct RawPlayer {
    // A failed connect is not reported from here. It stays in status, which the tests must check
    // before they publish or subscribe through nc.
    explicit RawPlayer(const battle::RelaySettings& s) {
        natsOptions* opts = nullptr;
        natsOptions_Create(&opts);
        std::vector<const char*> servers;
        for (const auto& url : s.servers) servers.push_back(url.c_str());
        natsOptions_SetServers(opts, servers.data(), static_cast<int>(servers.size()));
        natsOptions_SetNKeyFromSeed(opts, s.nkey.c_str(), s.seedFile.c_str());
        // Replies to requests, such as the lobby calls of HandClaimer, come in on subjects under
        // this prefix, so it is set per player in place of the library's shared default.
        natsOptions_SetCustomInboxPrefix(opts, battle::inboxPrefixFor(s.player).c_str());
        // A refused publish or subscribe is reported later through this handler and not by the
        // call itself. The handler keeps a pointer to this object, so the object must stay where
        // it is while connected.
        natsOptions_SetErrorHandler(opts, &RawPlayer::onError, this);
        status = natsConnection_Connect(&nc, opts);
        // The relay turns a good key away now and then; so does the client.
        for (int tries = 1; status == NATS_CONNECTION_AUTH_FAILED && tries < 4; ++tries) {
            // With the attempt above that makes four at most, tries running from 1 to 3. Any
            // status other than a failed authentication ends the loop at once.
            status = natsConnection_Connect(&nc, opts);
        }
        // The connection works on its own copy of the options, so these can go whether or not it
        // succeeded.
        natsOptions_Destroy(opts);
    }
    // Either handle can be null after a failed or unused connection. The subscription goes first
    // because it belongs to the connection.
    ~RawPlayer() {
        if (sub) natsSubscription_Destroy(sub);
        if (nc) natsConnection_Destroy(nc);
    }
    // Publishing only fills a buffer. The flush waits up to 2000 ms for the relay to answer, so
    // consecutive calls, even on two connections, reach the relay in the order the test makes
    // them. Both results are dropped; a refusal shows up in errors.
    void publish(const std::string& subject, const battle::WireMessage& m) {
        const std::string data = battle::encode(m);
        natsConnection_Publish(nc, subject.c_str(), data.data(), static_cast<int>(data.size()));
        natsConnection_FlushTimeout(nc, 2000);
    }
    static void onError(natsConnection*, natsSubscription*, natsStatus, void* closure) {
        ++static_cast<RawPlayer*>(closure)->errors;
    }
    // The callback owns the message and has to destroy it, even though only the count matters.
    static void onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
        ++static_cast<RawPlayer*>(closure)->overheard;
        natsMsg_Destroy(msg);
    }

    natsConnection* nc = nullptr;
    natsSubscription* sub = nullptr;
    natsStatus status = NATS_ERR;
    // Both counters are raised on the library's threads and read by the test thread, hence atomic.
    std::atomic<int> errors{0};
    std::atomic<int> overheard{0};
};

// A claimer the test drives by hand: it takes a waiting player's ticket out
// of the lobby and sends the claim when the test says, as a claimer on a
// slow relay would, and keeps the answers.
struct HandClaimer : RawPlayer {
    // Each step runs only if the one before succeeded, so status ends up holding the first failure
    // and one check by the test covers the whole setup.
    explicit HandClaimer(const battle::RelaySettings& s) : RawPlayer(s), me(s.player) {
        if (status == NATS_OK) status = natsConnection_JetStream(&js, nc, nullptr);
        // This opens an existing bucket and does not create one, so a client must have opened the
        // lobby before a HandClaimer is built.
        if (status == NATS_OK) status = js_KeyValue(&lobby, js, "SE_LOBBY");
        if (status == NATS_OK) {
            status = natsConnection_Subscribe(&answers, nc, battle::inboxSubjectFor(me).c_str(), &HandClaimer::onAnswer,
                                              this);
        }
        // Makes sure the relay knows the subscription before a claim goes out; otherwise a quick
        // answer could be lost.
        if (status == NATS_OK) status = natsConnection_FlushTimeout(nc, 2000);
    }
    // Runs before the base destructor, so everything built on the connection is released while the
    // connection still exists.
    ~HandClaimer() {
        if (answers) natsSubscription_Destroy(answers);
        if (lobby) kvStore_Destroy(lobby);
        if (js) jsCtx_Destroy(js);
    }

    // The revision lets take() notice that the slot has changed since it was read, and the nonce
    // tells one ticket of a player from his next.
    struct Ticket {
        int slot;
        std::uint64_t revision;
        std::string nonce;
    };
    // Searches slot0 to slot7 and returns the first ticket of that player, or nothing. A slot that
    // cannot be read is passed over, and so is a value that is no JSON object, since parsing is
    // told not to throw.
    std::optional<Ticket> ticketOf(const std::string& player) {
        for (int i = 0; i < 8; ++i) {
            kvEntry* entry = nullptr;
            if (kvStore_Get(&entry, lobby, ("slot" + std::to_string(i)).c_str()) != NATS_OK) continue;
            nlohmann::json j = nlohmann::json::parse(kvEntry_ValueString(entry), nullptr, false);
            // The revision and the parsed value are taken out before the entry they come from is
            // destroyed.
            const std::uint64_t revision = kvEntry_Revision(entry);
            kvEntry_Destroy(entry);
            if (j.is_object() && j.value("p", "") == player) return Ticket{i, revision, j.value("n", "")};
        }
        return std::nullopt;
    }
    // Writes only if the slot still has the revision that was read. With a ticket read at revision
    // 7 and the slot now at 9, the update fails and the result is false.
    bool take(const Ticket& ticket) {
        std::uint64_t revision = 0;
        return kvStore_UpdateString(&revision, lobby, ("slot" + std::to_string(ticket.slot)).c_str(), "",
                                    ticket.revision) == NATS_OK;
    }
    // The nonce says which ticket is claimed, and it may be one that has already left the lobby.
    // The battle id is fixed for this claimer, so a second call with the same nonce is a true copy
    // of the first.
    void claim(const std::string& player, const std::string& nonce) {
        battle::WireMessage notice;
        notice.kind = battle::WireKind::Match;
        notice.battle = battleId;
        notice.sender = me;
        notice.nonce = nonce;
        publish(battle::matchSubject(me, player), notice);
    }
    // Returns a copy made under the lock, so the caller can index it while further answers arrive.
    std::vector<battle::WireMessage> heard() {
        std::lock_guard<std::mutex> lock(mutex);
        return answersHeard;
    }
    // Answers are decoded before the lock is taken, which keeps it short. Whatever does not
    // decode, or is no MatchAck, is ignored.
    static void onAnswer(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
        auto* self = static_cast<HandClaimer*>(closure);
        std::optional<battle::WireMessage> m =
            battle::decode(std::string(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg))));
        natsMsg_Destroy(msg);
        std::lock_guard<std::mutex> lock(self->mutex);
        if (m && m->kind == battle::WireKind::MatchAck) self->answersHeard.push_back(*m);
    }

    const std::string me;
    const std::string battleId = battle::randomId();
    jsCtx* js = nullptr;
    kvStore* lobby = nullptr;
    natsSubscription* answers = nullptr;
    std::mutex mutex;
    std::vector<battle::WireMessage> answersHeard;
};

// The battle time is chosen by the test while the wall time is real. Finds can so be placed
// seconds apart in the battle although they are sent back to back.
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

// Both players ask before either is waited for, since neither can be matched alone. A failed
// ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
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
    ASSERT_NO_FATAL_FAILURE(matchUp(ann, bob));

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
    // The check is about content and not order of arrival. Sorted as text, 11, 22 and 55 give
    // FIND, WRONG, STOOL.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{FIND, WRONG, STOOL}));
    EXPECT_EQ(ann.received(), std::vector<std::string>{FIND});

    ann.client->submitReport("{'data':[{'rk_uid':'ann'}]}");
    bob.client->submitReport("{'data':[{'rk_uid':'bob'}]}");
    EXPECT_TRUE(ann.waitFor(Kind::ReportStored, 10000));
    EXPECT_TRUE(bob.waitFor(Kind::ReportStored, 10000));
    // Leaves time for a second delivery or a second stored report to arrive before the exact
    // counts below.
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
    ASSERT_NO_FATAL_FAILURE(matchUp(ann, bob));
    const std::string battleId = ann.first(Kind::Matched)->match.battleId;

    RawPlayer rawBob(relay.settings("bob"));
    RawPlayer eve(relay.settings("eve"));
    ASSERT_EQ(rawBob.status, NATS_OK);
    ASSERT_EQ(eve.status, NATS_OK);
    // The subject names sender, receiver and battle, and so does the body in part. The cases below
    // set the two against each other.
    const std::string toAnn = battle::battleSubject("bob", "ann", battleId);

    // Bob's own numbers from 1000 on, apart from the real client's.
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1000, FIND, 100));
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1000, FIND, 100));            // duplicate
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1001, "77,0,1,0,0,0,0", 200));  // unknown code
    // The subject carries the right battle here and only the body names another one.
    rawBob.publish(toAnn, gameMessage("0123456789abcdef0123456789abcdef", "bob", 1002, FIND, 300));  // other battle
    rawBob.publish(toAnn, gameMessage(battleId, "bob", 1003, "{not a code", 300));  // unknown code
    // Five finds inside one second: the fifth is not a person's.
    for (std::uint64_t i = 0; i < 5; ++i) rawBob.publish(toAnn, gameMessage(battleId, "bob", 1010 + i, FIND, 2000 + 100 * i));

    // Eve speaks as herself, then as bob (her body names bob), then tries
    // the relay subject of bob, which the relay does not let her use.
    eve.publish(battle::battleSubject("eve", "ann", battleId), gameMessage(battleId, "eve", 1, FIND, 100));
    eve.publish(battle::battleSubject("eve", "ann", battleId), gameMessage(battleId, "bob", 2000, FIND, 100));
    // At 3500 this lies 1100 ms after the last of the five finds, so the pace rule would not hide
    // it: if the relay let it through, ann would count a seventh find.
    eve.publish(toAnn, gameMessage(battleId, "bob", 2001, FIND, 3500));
    // Nor may she listen to what is said to ann.
    natsConnection_Subscribe(&eve.sub, eve.nc, "sharpeyes.from.*.to.ann.>", &RawPlayer::onMessage, &eve);
    // The relay has to have handled the subscription before bob speaks, or eve hearing nothing
    // would prove nothing.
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
    // The fifth quick find, eve's message with bob in the body, eve as herself, the other battle
    // and the two bad codes make six. The duplicate is swallowed without an event, and what the
    // relay refuses never reaches ann.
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
    // The ticket must really be in the lobby before the cancel, or there would be nothing to
    // withdraw. Bob's settings serve only to read the slots; his client does not exist yet.
    ASSERT_TRUE(waitFor([&] { return lobbyHolds(lobbySlots(relay.settings("bob")), "ann"); }, 5000));
    ann.client->cancelSearch();
    EXPECT_TRUE(waitFor([&] { return lobbyHolds(lobbySlots(relay.settings("bob")), "ann", false); }, 3000));

    TestPlayer bob(relay, "bob"), cat(relay, "cat");
    bob.connectAndFind();
    ASSERT_TRUE(bob.waitFor(Kind::Connected, 5000));
    // Bob is alone now, so a match in this pause could only come from something ann left behind.
    // Cat then shows that the lobby still pairs players.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bob.count(Kind::Matched), 0);
    cat.connectAndFind();
    ASSERT_TRUE(cat.waitFor(Kind::Matched, 10000));
    ASSERT_TRUE(bob.waitFor(Kind::Matched, 10000));
    EXPECT_EQ(cat.first(Kind::Matched)->match.opponent, "bob");
    EXPECT_EQ(ann.count(Kind::Matched), 0);
}

// On a loaded relay the claim can come after the claimed player has given up
// on it and put up a new ticket. While it still wants a match the late claim
// is answered yes (and the new ticket leaves the lobby); once it cancelled,
// no.
TEST(RelayBattleTest, AClaimThatComesLateMeetsAPlayerStillLookingButNotOneWhoCancelled) {
    // Each pass starts its own relay and players, so no ticket or answer carries over.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled before the claim came" : "still looking when the claim came");
        LocalRelay relay(false, {"bob", "cat"});
        ASSERT_TRUE(relay.started()) << relay.startLog();
        TestPlayer bob(relay, "bob");
        bob.connectAndFind();
        ASSERT_TRUE(bob.waitFor(Kind::Connected, 5000));  // the lobby is open
        HandClaimer cat(relay.settings("cat"));
        ASSERT_EQ(cat.status, NATS_OK);
        std::optional<HandClaimer::Ticket> first;
        ASSERT_TRUE(waitFor([&] { return (first = cat.ticketOf("bob")).has_value(); }, 5000));
        ASSERT_TRUE(cat.take(*first));
        // Bob sees his ticket gone, waits for the claim, hears none and
        // waits again with a new ticket.
        std::optional<HandClaimer::Ticket> second;
        // The nonce is compared because the slot alone would not tell a new ticket from the old
        // one.
        ASSERT_TRUE(waitFor([&] { return (second = cat.ticketOf("bob")) && second->nonce != first->nonce; }, 5000));
        if (cancelled) {
            bob.client->cancelSearch();
            // Waits until the cancel has taken effect; otherwise the answer would depend on
            // whether cancel or claim was faster.
            ASSERT_TRUE(waitFor([&] { return !cat.ticketOf("bob"); }, 3000));
        }

        // The first nonce makes this the late claim, as bob's second ticket carries a different
        // one.
        cat.claim("bob", first->nonce);
        ASSERT_TRUE(waitFor([&] { return !cat.heard().empty(); }, 3000));
        EXPECT_EQ(cat.heard()[0].ok, !cancelled);
        EXPECT_EQ(cat.heard()[0].nonce, first->nonce);
        if (cancelled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(bob.count(Kind::Matched), 0);
            continue;
        }
        ASSERT_TRUE(bob.waitFor(Kind::Matched, 3000));
        EXPECT_EQ(bob.first(Kind::Matched)->match.opponent, "cat");
        EXPECT_EQ(bob.first(Kind::Matched)->match.battleId, cat.battleId);
        // Nobody else can claim bob now, and a copy of the claim is a yes again.
        EXPECT_TRUE(waitFor([&] { return !cat.ticketOf("bob"); }, 3000));
        cat.claim("bob", first->nonce);
        // The first answer is still stored, so the one to the copy is at index 1.
        ASSERT_TRUE(waitFor([&] { return cat.heard().size() >= 2; }, 3000));
        EXPECT_TRUE(cat.heard()[1].ok);
        EXPECT_EQ(bob.count(Kind::Matched), 1);
    }
}

// A relay node now and then turns a good key away; the client tries again.
// A key that is refused every time still leaves the player without a relay.
TEST(RelayBattleTest, AKeyTurnedAwayOnceStillConnectsAndOneAlwaysRefusedDoesNot) {
    LocalRelay relay(false, {"ann"});
    ASSERT_TRUE(relay.started()) << relay.startLog();
    const std::string url = relay.urls().at(0);
    // Takes what follows the last colon, so a URL ending in :4222 gives 4222 and an earlier colon
    // does no harm.
    const int nodePort = std::stoi(url.substr(url.rfind(':') + 1));
    struct Case {
        int refusals;
        Kind outcome;
    };
    // One refusal is within what the client puts up with; 1000 is more than it will try, which
    // stands for a key refused every time.
    for (const Case& c : {Case{1, Kind::Connected}, Case{1000, Kind::RelayUnavailable}}) {
        SCOPED_TRACE("refusals " + std::to_string(c.refusals));
        RefusingGate gate(nodePort, c.refusals);
        // The gate is the only address the player gets, so it cannot reach the node around it.
        TestPlayer ann(relay, "ann", {gate.url()});
        ann.client->connect();
        // Waits for either outcome, so a wrong one fails at the count below instead of running
        // into the timeout.
        ASSERT_TRUE(waitFor([&] { return ann.count(Kind::Connected) + ann.count(Kind::RelayUnavailable) > 0; }, 5000));
        EXPECT_EQ(ann.count(c.outcome), 1);
        // Without a refusal the first case would pass on a plain connect and show nothing.
        EXPECT_GE(gate.refused(), 1);
    }
}
