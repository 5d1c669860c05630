#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/battle/BattleWire.h"
#include "relay/service/BattleRecord.h"

using battle::WireKind;
using battle::WireMessage;
using relay::BattleRecord;
using relay::Ruling;

namespace {

constexpr const char* FIND = "11,0,1,0,0,0,0";
constexpr const char* WRONG = "22,0,1,0,0,0,0";
constexpr const char* STOOL = "55,0,1,0,0,0,0";

WireMessage game(std::uint64_t seq, const std::string& text, std::int64_t stampMs = 0) {
    WireMessage m;
    m.kind = WireKind::Game;
    m.battle = "b1";
    m.sender = "ann";
    m.seq = seq;
    m.text = text;
    m.battleMs = stampMs;
    return m;
}

nlohmann::json result(const BattleRecord& r, std::int64_t nowMs) { return nlohmann::json::parse(r.resultText(nowMs)); }

}  // namespace

TEST(RefereeRulingTest, FindsCountByTheirArrivalNotByTheSendersStamps) {
    BattleRecord r("b1", "ann", "bob", 0);
    // Nine finds arriving at once, back-dated a quarter second apart.
    std::vector<Ruling> burst;
    for (std::uint64_t i = 0; i < 9; ++i) burst.push_back(r.judge(0, game(i + 1, FIND, 250 * static_cast<std::int64_t>(i)), 5000));
    EXPECT_EQ(burst.front(), Ruling::Pass);
    for (std::size_t i = 1; i < burst.size(); ++i) EXPECT_EQ(burst[i], Ruling::Hold) << i;
    EXPECT_EQ(r.side(0).finds, 1);
    // A held find is not remembered: its resend a quarter second on counts.
    EXPECT_EQ(r.judge(0, game(2, FIND), 5249), Ruling::Hold);
    EXPECT_EQ(r.judge(0, game(2, FIND), 5250), Ruling::Pass);
    // Copies of passed finds go on again (the opponent may have missed one) but count once.
    EXPECT_EQ(r.judge(0, game(2, FIND), 9000), Ruling::Again);
    EXPECT_EQ(r.side(0).finds, 2);
    // Stools and wrong taps are not finds and are not held; a wrong tap takes one back.
    EXPECT_EQ(r.judge(0, game(20, STOOL), 9001), Ruling::Pass);
    EXPECT_EQ(r.judge(0, game(21, WRONG), 9002), Ruling::Pass);
    EXPECT_EQ(r.side(0).score, 1);
    // What is not one of the game's codes is refused, as is a number no game reaches.
    EXPECT_EQ(r.judge(0, game(22, "77,0,1"), 9003), Ruling::Refuse);
    EXPECT_EQ(r.judge(0, game(BattleRecord::MAX_SEQ + 1, FIND), 10000), Ruling::Refuse);
    EXPECT_EQ(r.side(0).finds, 2);
}

TEST(RefereeRulingTest, NineFindsEndTheBattleAndTheReportNamesTheWinner) {
    BattleRecord r("b1", "ann", "bob", 1000);
    for (std::uint64_t i = 0; i < 9; ++i) ASSERT_EQ(r.judge(1, game(i + 1, FIND), 2000 + 300 * static_cast<std::int64_t>(i)), Ruling::Pass);
    EXPECT_TRUE(r.over(5000));
    // Nothing counts after the end.
    EXPECT_EQ(r.judge(0, game(1, FIND), 5001), Ruling::Refuse);
    nlohmann::json j = result(r, 5000);
    EXPECT_EQ(j["winner"], "bob");
    EXPECT_EQ(j["end"], "nine finds");
    EXPECT_EQ(j["players"][1]["finds"], 9);
    EXPECT_EQ(j["players"][0]["finds"], 0);
}

TEST(RefereeRulingTest, TheClockDecidesAsTheGameDoes) {
    struct Case {
        int annFinds, bobFinds;
        int lastFinder;  // 0 ann, 1 bob
        bool annCutOff;
        std::string winner, end;
    };
    const std::vector<Case> cases = {
        {4, 2, 0, false, "ann", "clock"},
        {3, 3, 0, false, "ann", "clock"},  // a tie: whoever found last
        {3, 3, 1, false, "bob", "clock"},
        {0, 0, 0, false, "", "clock"},     // nobody found anything
        {6, 1, 0, true, "bob", "opponent cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.annFinds) + " to " + std::to_string(c.bobFinds));
        BattleRecord r("b1", "ann", "bob", 0);
        std::int64_t t = 100;
        std::uint64_t seq = 0;
        const int first = 1 - c.lastFinder;
        for (int n = 0; n < (first == 0 ? c.annFinds : c.bobFinds); ++n) r.judge(first, game(++seq, FIND), t += 300);
        for (int n = 0; n < (first == 0 ? c.bobFinds : c.annFinds); ++n) r.judge(1 - first, game(++seq, FIND), t += 300);
        if (c.annCutOff) r.cutOff(0);
        EXPECT_FALSE(r.over(BattleRecord::LENGTH_MS - 1));
        ASSERT_TRUE(r.over(BattleRecord::LENGTH_MS));
        nlohmann::json j = result(r, BattleRecord::LENGTH_MS);
        EXPECT_EQ(j["winner"], c.winner);
        EXPECT_EQ(j["end"], c.end);
    }
}

TEST(RefereeRulingTest, ReportsAreKeptOnceAndTheRecordSurvivesTheTrip) {
    BattleRecord r("b1", "ann", "bob", 0);
    r.judge(0, game(1, FIND), 100);
    r.judge(0, game(2, FIND), 120);  // held, not recorded
    EXPECT_TRUE(r.keepReport(0, "{'data':[1]}"));
    EXPECT_FALSE(r.keepReport(0, "{'data':[2]}"));
    EXPECT_FALSE(r.over(200));
    auto back = BattleRecord::fromText(r.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toText(), r.toText());
    EXPECT_EQ(back->judge(0, game(1, FIND), 5000), Ruling::Again);
    EXPECT_TRUE(back->keepReport(1, "{'data':[3]}"));
    EXPECT_TRUE(back->over(300));  // both games have reported
    EXPECT_EQ(result(*back, 300)["players"][0]["report"], "{'data':[1]}");
    for (const char* bad : {"", "{}", "[1]", "{\"id\":\"b1\",\"s\":[]}", "{\"id\":1,\"t0\":0,\"fl\":5,\"w\":-1,\"filed\":false,\"s\":[{},{}]}"}) {
        EXPECT_FALSE(BattleRecord::fromText(bad)) << bad;
    }
}

TEST(RefereeRulingTest, AFloodOfNumbersStopsAtWhatABattleHas) {
    BattleRecord r("b1", "ann", "bob", 0);
    std::uint64_t seq = 0;
    while (seq < BattleRecord::MAX_MESSAGES) ASSERT_EQ(r.judge(0, game(++seq, STOOL), 100), Ruling::Pass);
    EXPECT_EQ(r.judge(0, game(++seq, STOOL), 100), Ruling::Refuse);
    // Numbered as a cheat likes, both sides full, both reports as long as allowed:
    // the record still fits one relay message (8 KB, relay/node.conf.in).
    BattleRecord worst("0123456789abcdef0123456789abcdef", "abcdefghijklmnopqrstuvwxyz012345",
                       "zyxwvutsrqponmlkjihgfedcba543210", 0);
    for (int side = 0; side < 2; ++side) {
        for (std::uint64_t i = 0; i < BattleRecord::MAX_MESSAGES; ++i) worst.judge(side, game(BattleRecord::MAX_SEQ - 2 * i, STOOL), 0);
        worst.keepReport(side, std::string(BattleRecord::MAX_REPORT, 'x'));
    }
    EXPECT_LT(worst.toText().size(), 8000u);
}
