/*
 * Checks the building blocks of a battle client in isolation: the wire encoding, subject names and
 * ids, the inbox, the outbox, the match search and the settings reader. Nothing here connects to a
 * relay; messages are built by hand and passed straight to the object under test. Time goes in as
 * plain millisecond numbers, so repeats and resends are checked without waiting. The inbox, outbox
 * and search tests each keep one object through a sequence of calls, so an expectation depends on
 * the calls before it and reordering them changes the result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop/battle/BattleInbox.h"
#include "desktop/battle/BattleOutbox.h"
#include "desktop/battle/BattleWire.h"
#include "desktop/battle/MatchSearch.h"
#include "desktop/battle/RelaySettings.h"

using namespace battle;

namespace {

// The wall time is derived from the battle time, so a message is the same on each run: battleMs
// 1234 gives wallMs 1700000001234. That is too large for 32 bits, so the round trip would also
// show a narrowed field.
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

// The inbox tests vary the leading number of this text: 11, 22 and 55 are passed on, while 99 and
// 77 are refused as unknown.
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

    WireMessage match;
    match.kind = WireKind::Match;
    match.battle = "b2";
    match.sender = RELAY_SENDER;
    match.nonce = "n1";
    match.opponent = "bob";
    back = decode(encode(match));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, WireKind::Match);
    EXPECT_EQ(back->nonce, "n1");
    EXPECT_EQ(back->opponent, "bob");

    WireMessage report;
    report.kind = WireKind::Report;
    report.battle = "b3";
    report.sender = "ann";
    // Braces and quotes inside the text must come back as plain text, not be taken for part of the
    // enclosing message.
    report.text = "{'data':[]}";
    back = decode(encode(report));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, WireKind::Report);
    EXPECT_EQ(back->text, report.text);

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
    // Being valid JSON is not enough. The two long game entries each have one field of the wrong
    // type: first "q" is a string where a number is needed, then "c" is a number where text is
    // needed. An ack numbered 1.5 is refused rather than rounded, and the last entry lacks its
    // closing brace.
    for (const char* text : {"", "11,0,1,0,0,0,0", "[1,2]", "{\"k\":\"game\"}",
                             "{\"k\":\"nope\",\"b\":\"x\",\"s\":\"a\"}",
                             "{\"k\":\"game\",\"b\":\"x\",\"s\":\"a\",\"q\":\"1\",\"c\":\"11\",\"t\":0,\"w\":0}",
                             "{\"k\":\"game\",\"b\":\"x\",\"s\":\"a\",\"q\":1,\"c\":11,\"t\":0,\"w\":0}",
                             "{\"k\":\"match\",\"b\":\"x\",\"s\":\"a\",\"n\":\"z\"}",
                             "{\"k\":\"report\",\"b\":\"x\",\"s\":\"a\"}",
                             "{\"k\":\"ack\",\"b\":\"x\",\"s\":\"a\",\"q\":1.5}", "{\"k\":\"hb\",\"b\":\"x\""}) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

TEST(BattleWireTest, SubjectsNameTheirSenderAndIdsAreFresh) {
    EXPECT_EQ(senderOfSubject(battleSubject("ann", "bob", "abc")), "ann");
    EXPECT_EQ(senderOfSubject(fromRelaySubject("ann")), RELAY_SENDER);
    // A subject of another shape yields an empty name, which is itself no valid player name, so it
    // cannot match a player.
    EXPECT_EQ(senderOfSubject("elsewhere.ann.to.bob"), "");
    EXPECT_EQ(playerOfServiceSubject(refereeSubject("ann")), "ann");
    EXPECT_EQ(playerOfServiceSubject(matchmakerSubject("bob")), "bob");
    EXPECT_EQ(playerOfServiceSubject("sharpeyes.ref.Ann"), "");
    EXPECT_EQ(playerOfServiceSubject("sharpeyes.from.ann"), "");
    // No player can take the services' name.
    EXPECT_FALSE(isValidPlayerName(RELAY_SENDER));
    EXPECT_TRUE(isValidPlayerName("load00001"));
    // Names become parts of subjects, where a dot separates tokens and * and > are wildcards. The
    // last entry is 33 characters long and is refused for its length, since digits alone are
    // allowed in a name.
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
    // All cases run against the same inbox, so their order matters. Number 5 is refused for its
    // code yet remembered, which makes its second arrival a Duplicate. Numbers 2 to 4 are never
    // accepted, and the later ones are still delivered, so gaps do not hold anything up.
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
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(inbox.accept(cases[i].message, cases[i].subjectSender), cases[i].expected) << "case " << i;
    }
}

TEST(BattleInboxTest, WhatItRemembersOfAFloodStaysBounded) {
    BattleInbox inbox("battle", "bob");
    // Unknown codes under ever new numbers, as a peer could send all battle long.
    std::uint64_t seq = 0;
    // The number is raised before each call, so this sends 1 up to MAX_MESSAGES and leaves the
    // inbox exactly full. Refused codes use up the limit too.
    while (seq < BattleInbox::MAX_MESSAGES) {
        ASSERT_EQ(inbox.accept(game("battle", "bob", ++seq, "77,0", 0), "bob"), Verdict::UnknownCode);
    }
    // Number MAX_MESSAGES + 1 has an unknown code as well, but the full inbox is reported first. A
    // known code fares no better on the next line.
    EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, "77,0", 0), "bob"), Verdict::TooMany);
    EXPECT_EQ(inbox.accept(game("battle", "bob", ++seq, FIND, 0), "bob"), Verdict::TooMany);
    // What it has seen is still known as seen.
    EXPECT_EQ(inbox.accept(game("battle", "bob", 1, "77,0", 0), "bob"), Verdict::Duplicate);
}

TEST(MatchSearchTest, OnlyTheAnswerToTheRunningSearchIsTakenAndOnlyOnce) {
    MatchSearch search("ann");
    EXPECT_FALSE(search.due(0));
    search.start(1000);
    auto request = search.due(1000);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->kind, WireKind::Seek);
    EXPECT_FALSE(search.due(1500));  // said again only after a while
    // The repeat keeps the search's nonce: the answers below use the one from the first request,
    // and it is still accepted.
    EXPECT_TRUE(search.due(1000 + MatchSearch::REPEAT_MS));

    auto answer = [&](const std::string& nonce, const std::string& opponent) {
        WireMessage m;
        m.kind = WireKind::Match;
        m.sender = RELAY_SENDER;
        m.battle = "b1";
        m.nonce = nonce;
        m.opponent = opponent;
        return m;
    };
    EXPECT_FALSE(search.take(answer("someone else's", "bob")));
    // Neither refused answer ends the search, or the proper one on the next line would fail.
    EXPECT_FALSE(search.take(answer(request->nonce, "ann")));  // never oneself
    auto match = search.take(answer(request->nonce, "bob"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->opponent, "bob");
    EXPECT_EQ(match->me, "ann");
    EXPECT_FALSE(search.active());
    EXPECT_FALSE(search.take(answer(request->nonce, "bob")));  // a copy of it

    // A search cancelled: its late answer is stale, and a new search has a new nonce.
    search.start(5000);
    const std::string second = search.due(5000)->nonce;
    EXPECT_NE(second, request->nonce);
    // Cancelling hands back a message to send, carrying the nonce of the abandoned search so that
    // the two can be matched.
    auto cancel = search.cancel();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->kind, WireKind::Cancel);
    EXPECT_EQ(cancel->nonce, second);
    EXPECT_FALSE(search.take(answer(second, "cat")));
    // take() returns nothing for any unwanted answer; isStale() is what tells a late reply to a
    // cancelled search apart.
    EXPECT_TRUE(search.isStale(answer(second, "cat")));
    EXPECT_FALSE(search.cancel());
}

TEST(BattleOutboxTest, UnacknowledgedMessagesGoAgainUntilAcknowledged) {
    BattleOutbox outbox("battle", "ann");
    WireMessage first = outbox.add(FIND, 10, 0, 1000);
    WireMessage second = outbox.add("55,0,1,0,0,0,0", 20, 0, 1100);
    EXPECT_EQ(first.seq + 1, second.seq);
    EXPECT_TRUE(outbox.due(1300).empty());
    // The first message is now 400 ms old and the second 300 ms, so only the first has waited long
    // enough.
    auto again = outbox.due(1400);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].seq, first.seq);
    outbox.acknowledge(first.seq);
    outbox.acknowledge(first.seq);  // a duplicate acknowledgement is harmless
    // The second message reaches 400 ms here.
    again = outbox.due(1500);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].seq, second.seq);
    // After a reconnect everything still open goes at once.
    EXPECT_EQ(outbox.due(1501, true).size(), 1u);
    outbox.acknowledge(second.seq);
    EXPECT_TRUE(outbox.drained());
    EXPECT_TRUE(outbox.due(5000, true).empty());
}

TEST(RelaySettingsTest, ReadsThePlayersFileAndRefusesMistakes) {
    const std::string path = ::testing::TempDir() + "/relay-settings-test.conf";
    std::string error;
    {
        // The inner block closes the stream, so the text is on disk before it is read back.
        std::ofstream out(path);
        // The spaces around the commas and the trailing comma must not produce padded or empty
        // server entries.
        out << "# comment\nrelay = nats://127.0.0.1:4301, nats://127.0.0.1:4302 ,\nplayer = ann\n"
               "nkey = UABC\nseed_file = /tmp/ann.nk\nca_file = /tmp/ca.pem\n";
    }
    auto settings = readRelaySettings(path, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->servers, (std::vector<std::string>{"nats://127.0.0.1:4301", "nats://127.0.0.1:4302"}));
    EXPECT_EQ(settings->player, "ann");
    EXPECT_EQ(settings->caFile, "/tmp/ca.pem");
    EXPECT_TRUE(settings->hasCredentials());

    // In order: a line without an equals sign, an invalid player name, an unknown key, and a
    // server list with nothing in it.
    for (const char* bad : {"relay nats://x\n", "player = Ann.B\n", "colour = red\n", "relay = ,\n"}) {
        // The temporary stream replaces the previous contents and closes at the end of the
        // statement, before the read.
        std::ofstream(path) << bad;
        // Cleared so that the path found below comes from this case and not from the one before.
        error.clear();
        EXPECT_FALSE(readRelaySettings(path, error)) << bad;
        EXPECT_NE(error.find(path), std::string::npos) << bad;
    }
    // A missing file is no mistake: it gives the default server and no credentials, whereas a
    // faulty file gives no settings at all.
    settings = readRelaySettings(path + ".missing", error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->servers, std::vector<std::string>{DEFAULT_RELAY_URL});
    EXPECT_FALSE(settings->hasCredentials());
}
