/*
 * Checks the pieces that carry a battle between two players, without any network. Messages are
 * encoded and decoded again, subjects and player names are checked, and an inbox and an outbox are
 * fed hand-written messages and times. Time is passed in as plain numbers, so each expectation
 * depends on the stamps written in the test and not on a clock. The inbox and outbox keep state
 * from call to call, which makes the order of the calls within a test part of what is tested. The
 * settings test does touch the disk, through a file in the test's temp folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop/battle/BattleInbox.h"
#include "desktop/battle/BattleOutbox.h"
#include "desktop/battle/BattleWire.h"
#include "desktop/battle/RelaySettings.h"

using namespace battle;

namespace {

// Builds a Game message whose wall time follows from its battle time: battleMs 1234 gives wallMs
// 1700000001234. Fields that other kinds use, such as nonce and ok, keep their defaults.
WireMessage game(const std::string& battleId, const std::string& sender, std::uint64_t seq, const std::string& text,
                 std::int64_t battleMs) {
    WireMessage m;
    m.kind = WireKind::Game;
    m.battle = battleId;
    m.sender = sender;
    m.seq = seq;
    m.text = text;
    m.battleMs = battleMs;
    m.wallMs = 1700000000000 + battleMs;
    return m;
}

// Text of a find. Its first number is the code the inbox judges; the tests below swap that number
// for 55, 22 or 99 and leave the rest alone.
constexpr const char* FIND = "11,0,1,0,0,0,0";

}  // namespace

TEST(BattleWireTest, EveryKindSurvivesTheWire) {
    WireMessage find = game("b1", "ann", 7, FIND, 1234);
    auto back = decode(encode(find));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, WireKind::Game);
    EXPECT_EQ(back->battle, "b1");
    EXPECT_EQ(back->sender, "ann");
    EXPECT_EQ(back->seq, 7u);
    EXPECT_EQ(back->text, FIND);
    EXPECT_EQ(back->battleMs, 1234);
    EXPECT_EQ(back->wallMs, find.wallMs);

    // Only the fields this kind needs are filled in, so the round trip must also work with the
    // others left at their defaults.
    WireMessage answer;
    answer.kind = WireKind::MatchAck;
    answer.battle = "b2";
    answer.sender = "bob";
    answer.nonce = "n1";
    answer.ok = true;
    back = decode(encode(answer));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, WireKind::MatchAck);
    EXPECT_EQ(back->nonce, "n1");
    EXPECT_TRUE(back->ok);

    WireMessage ack;
    ack.kind = WireKind::Ack;
    ack.battle = "b3";
    ack.sender = "bob";
    ack.seq = 42;
    back = decode(encode(ack));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, WireKind::Ack);
    EXPECT_EQ(back->seq, 42u);
}

TEST(BattleWireTest, WhatIsNotAMessageIsRefused) {
    // In order: nothing, bare game text without the envelope, an array, an envelope lacking
    // fields, an unknown kind, a sequence number given as a string, a text given as a number, a
    // matchack with no more than a nonce, a fractional sequence number and JSON that is cut off. A
    // wrong type is refused, not converted.
    for (const char* text : {"", "11,0,1,0,0,0,0", "[1,2]", "{\"k\":\"game\"}",
                             "{\"k\":\"nope\",\"b\":\"x\",\"s\":\"a\"}",
                             "{\"k\":\"game\",\"b\":\"x\",\"s\":\"a\",\"q\":\"1\",\"c\":\"11\",\"t\":0,\"w\":0}",
                             "{\"k\":\"game\",\"b\":\"x\",\"s\":\"a\",\"q\":1,\"c\":11,\"t\":0,\"w\":0}",
                             "{\"k\":\"matchack\",\"b\":\"x\",\"s\":\"a\",\"n\":\"z\"}",
                             "{\"k\":\"ack\",\"b\":\"x\",\"s\":\"a\",\"q\":1.5}", "{\"k\":\"hb\",\"b\":\"x\""}) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

TEST(BattleWireTest, SubjectsNameTheirSenderAndIdsAreFresh) {
    EXPECT_EQ(senderOfSubject(battleSubject("ann", "bob", "abc")), "ann");
    EXPECT_EQ(senderOfSubject(matchSubject("bob", "ann")), "bob");
    // A subject with another first part yields an empty sender, which is itself no valid player
    // name.
    EXPECT_EQ(senderOfSubject("elsewhere.ann.to.bob"), "");
    EXPECT_TRUE(isValidPlayerName("load00001"));
    // Names become parts of NATS subjects, where a dot separates tokens and * and > are wildcards,
    // so a name holding one would change who a subject addresses. The last entry has 33 characters
    // and is refused for its length.
    for (const char* bad : {"", "Ann", "a.b", "a*", "a>", "a b", "012345678901234567890123456789012"}) {
        EXPECT_FALSE(isValidPlayerName(bad)) << bad;
    }
    const std::string a = randomId(), b = randomId();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(BattleInboxTest, OnlyTheOpponentsNewMessagesWithKnownCodesArePassedOn) {
    BattleInbox inbox("battle", "bob");
    struct Case {
        WireMessage message;
        std::string subjectSender;
        Verdict expected;
    };
    // One inbox sees these from top to bottom, so a row can depend on those before it. The second
    // row is a duplicate only because the first used sequence number 1, and number 5 shows that a
    // message refused for its code still uses up its number.
    const std::vector<Case> cases = {
        {game("battle", "bob", 1, FIND, 100), "bob", Verdict::Deliver},
        {game("battle", "bob", 1, FIND, 100), "bob", Verdict::Duplicate},
        {game("other", "bob", 2, FIND, 200), "bob", Verdict::Foreign},
        {game("battle", "eve", 3, FIND, 200), "eve", Verdict::Foreign},
        // A body naming the opponent, sent under another player's name.
        {game("battle", "bob", 4, FIND, 200), "eve", Verdict::Foreign},
        {game("battle", "bob", 5, "99,0,1,0,0,0,0", 300), "bob", Verdict::UnknownCode},
        {game("battle", "bob", 5, "99,0,1,0,0,0,0", 300), "bob", Verdict::Duplicate},
        {game("battle", "bob", 6, "22,0,1,0,0,0,0", 400), "bob", Verdict::Deliver},
        {game("battle", "bob", 7, "55,0,1,0,0,0,0", 500), "bob", Verdict::Deliver},
        {game("battle", "bob", 8, FIND, 60000), "bob", Verdict::FromFuture},
        {game("battle", "bob", 9, FIND, -1), "bob", Verdict::FromFuture},
    };
    // The inbox's own battle time stays at 1000 for every row. Stamps 100 to 500 lie in its past,
    // 60000 lies far ahead, and the negative stamp gets the same verdict as one from the future.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(inbox.accept(cases[i].message, cases[i].subjectSender, 1000), cases[i].expected) << "case " << i;
    }
}

TEST(BattleInboxTest, FindsFasterThanAPersonTapsAreDropped) {
    BattleInbox inbox("battle", "bob");
    // A Lei Feng find counts two at once: 4 finds within 0.6 s still pass.
    const std::int64_t stamps[] = {1000, 1000, 1300, 1600};
    std::uint64_t seq = 0;
    // All are judged at battle time 9000, long after the stamps, so the verdicts rest on the
    // spacing of the stamps and not on when the messages arrive.
    for (std::int64_t t : stamps) EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, FIND, t), "bob", 9000), Verdict::Deliver);
    // This would be the fifth find in 900 ms (1000 to 1900). It takes sequence number 5, which the
    // resend below repeats on purpose by not raising seq.
    EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, FIND, 1900), "bob", 9000), Verdict::TooFast);
    // The dropped find's resend is not counted later either.
    EXPECT_EQ(inbox.accept(game("battle", "bob", seq, FIND, 1900), "bob", 9000), Verdict::Duplicate);
    // A second later the span has room again; stools and wrong taps are not finds.
    EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, "55,0,1,0,0,0,0", 1950), "bob", 9000), Verdict::Deliver);
    // In the second before 2400 lie the find at 1600, the dropped one at 1900 and the 55 message
    // at 1950, so there is room for this one.
    EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, FIND, 2400), "bob", 9000), Verdict::Deliver);
}

TEST(BattleInboxTest, FindsHeldUpByARelayFailureAndResentTogetherAllCount) {
    BattleInbox inbox("battle", "bob");
    // Six finds made over six seconds arrive at once, out of order.
    const std::int64_t stamps[] = {6000, 1000, 3000, 2000, 5000, 4000};
    std::uint64_t seq = 0;
    // Sequence numbers rise with arrival while the stamps jump about. All six are accepted at the
    // same moment, 7000, so a limit on arrival times would drop some; by their stamps they are a
    // second apart.
    for (std::int64_t t : stamps) {
        EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, FIND, t), "bob", 7000), Verdict::Deliver) << t;
    }
}

TEST(BattleOutboxTest, UnacknowledgedMessagesGoAgainUntilAcknowledged) {
    BattleOutbox outbox("battle", "ann");
    // The last argument is the time of sending, from which the wait for a resend is measured: 1000
    // here and 1100 for the second message.
    WireMessage first = outbox.add(FIND, 10, 0, 1000);
    WireMessage second = outbox.add("55,0,1,0,0,0,0", 20, 0, 1100);
    EXPECT_EQ(first.seq + 1, second.seq);
    // At 1300 the first message has waited 300 ms, which is too short. At 1400 it has waited 400
    // ms and is due, while the second has waited only 300.
    EXPECT_TRUE(outbox.due(1300).empty());
    auto again = outbox.due(1400);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].seq, first.seq);
    outbox.acknowledge(first.seq);
    outbox.acknowledge(first.seq);  // a duplicate acknowledgement is harmless
    // Now the second message has waited 400 ms, and the first stays away because it was
    // acknowledged.
    again = outbox.due(1500);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].seq, second.seq);
    // After a reconnect everything still open goes at once.
    EXPECT_EQ(outbox.due(1501, true).size(), 1u);
    outbox.acknowledge(second.seq);
    // Drained means nothing is left open, so even a forced resend has nothing to give.
    EXPECT_TRUE(outbox.drained());
    EXPECT_TRUE(outbox.due(5000, true).empty());
}

TEST(RelaySettingsTest, ReadsThePlayersFileAndRefusesMistakes) {
    const std::string path = ::testing::TempDir() + "/relay-settings-test.conf";
    std::string error;
    {
        // The inner block closes the stream, so the whole file is on disk before it is read. The
        // list of servers has stray spaces and a trailing comma, which must not produce a third,
        // empty server.
        std::ofstream out(path);
        out << "# comment\nrelay = nats://127.0.0.1:4301, nats://127.0.0.1:4302 ,\nplayer = ann\n"
               "nkey = UABC\nseed_file = /tmp/ann.nk\nreplicas = 3\n";
    }
    auto settings = readRelaySettings(path, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->servers, (std::vector<std::string>{"nats://127.0.0.1:4301", "nats://127.0.0.1:4302"}));
    EXPECT_EQ(settings->player, "ann");
    EXPECT_EQ(settings->replicas, 3);
    EXPECT_TRUE(settings->hasCredentials());

    // A line without an equals sign, an invalid player name, an unknown key and a server list with
    // no server in it. One mistake is enough to refuse the file, and the error must contain the
    // path.
    for (const char* bad : {"relay nats://x\n", "player = Ann.B\n", "colour = red\n", "relay = ,\n"}) {
        // The unnamed stream replaces the file's content and closes at the end of this statement,
        // before the read below.
        std::ofstream(path) << bad;
        error.clear();
        EXPECT_FALSE(readRelaySettings(path, error)) << bad;
        EXPECT_NE(error.find(path), std::string::npos) << bad;
    }
    // A missing file is not a mistake: the settings come back with the default server and no
    // credentials.
    settings = readRelaySettings(path + ".missing", error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->servers, std::vector<std::string>{DEFAULT_RELAY_URL});
    EXPECT_FALSE(settings->hasCredentials());
}
