/*
 * Tests the analytics writer and the payment desk on their own, with plain callbacks instead of a
 * host. AnalyticsLog takes a path and a clock, and appends one JSON line per call, stamped with
 * the current scene. PaymentDesk takes a policy, a callback that asks the player and one that
 * delivers the result; request() only files a payment, and update(), called once per frame, moves
 * it on. The last tests cover the wording of the payment question and the words of the policy
 * option.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "TempDir.h"
#include "services/texts/LangFactory.h"
#include "desktop/AnalyticsLog.h"
#include "desktop/PaymentDesk.h"

namespace {

// Each line has to be a complete JSON value, or parse throws and the test fails. A missing file
// reads as no lines.
std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Stands in for the system clock, so the time field can be compared exactly; the last 123
// milliseconds become ".123Z".
std::chrono::system_clock::time_point fixedTime() {
    // 2026-12-23 02:15:20.123 UTC
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1797992120123LL));
}

}  // namespace

TEST(AnalyticsLogTest, RecordsSceneAndEventLines) {
    TempDir dir;
    AnalyticsLog analytics(dir.file("analytics.jsonl"), fixedTime);
    // Sent before any scene has started, so its scene field is present but empty.
    analytics.event("kaishi,");
    analytics.sceneStarted("bigmap");
    analytics.event("start_guanka,mission_id:101,map_id:1");
    // The newline has to be escaped in the file. Written raw it would split the record in two, and
    // neither the count of 4 nor the parsing would hold.
    analytics.event("引号\" and \\ 换行\n");

    auto lines = readLines(dir.file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    // The whole object is compared, so an added or missing field fails here; the later lines check
    // only the fields that matter to them.
    EXPECT_EQ(lines[0], nlohmann::json({{"time", "2026-12-23T02:15:20.123Z"},
                                        {"kind", "event"},
                                        {"scene", ""},
                                        {"text", "kaishi,"}}));
    EXPECT_EQ(lines[1]["kind"], "scene");
    EXPECT_EQ(lines[1]["scene"], "bigmap");
    EXPECT_EQ(lines[2]["scene"], "bigmap");
    EXPECT_EQ(lines[2]["text"], "start_guanka,mission_id:101,map_id:1");
    EXPECT_EQ(lines[3]["text"], "引号\" and \\ 换行\n");
}

// With analytics.jsonl a link to another file (/etc/passwd), the lines are
// not written through it: the target stays as it was.
TEST(AnalyticsLogTest, ALinkInPlaceOfTheLogIsNotWrittenThrough) {
    TempDir dir;
    const std::string target = dir.file("passwd");
    // The unnamed stream closes at the end of this statement, so the content is on disk before the
    // link is made.
    std::ofstream(target) << "root:x:0:0\n";
    std::filesystem::create_symlink(target, dir.file("analytics.jsonl"));
    AnalyticsLog analytics(dir.file("analytics.jsonl"), fixedTime);
    analytics.sceneStarted("startScene");
    analytics.event("kaishi,");
    std::ifstream in(target);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "root:x:0:0\n");
}

TEST(AnalyticsLogTest, ClearRemovesRecordedLines) {
    TempDir dir;
    AnalyticsLog analytics(dir.file("analytics.jsonl"), fixedTime);
    analytics.event("do_play,");
    // clear() removes the file itself, and the next event creates it again. The single line found
    // afterwards shows that no earlier record was held back in memory.
    analytics.clear();
    EXPECT_FALSE(std::filesystem::exists(dir.file("analytics.jsonl")));
    analytics.event("do_delete,");
    auto lines = readLines(dir.file("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["text"], "do_delete,");
}

TEST(AnalyticsLogTest, UnwritableFileIsLoggedNotThrown) {
    TempDir dir;
    // The folder does not exist and is not created, so opening the file fails. The event is lost,
    // but the game only sees a log line with the path.
    AnalyticsLog analytics(dir.file("missing-folder/analytics.jsonl"), fixedTime);
    LogCapture log;
    analytics.event("fanye,");
    EXPECT_TRUE(log.contains("analytics: cannot write " + dir.file("missing-folder/analytics.jsonl")));
}

// Collects what the desk asks and delivers in members that the callbacks reach through this, so a
// desk must not outlive its test. Tests that make several desks share these lists and clear them
// in between.
class PaymentDeskTest : public ::testing::Test {
protected:
    PaymentDesk make(PayPolicy policy) {
        return PaymentDesk(
            policy,
            [this](const std::string& question, std::function<void(bool)> answer) {
                questions.push_back(question);
                pendingAnswer = std::move(answer);
            },
            [this](bool success) { delivered.push_back(success); });
    }
    std::vector<std::string> questions;
    std::function<void(bool)> pendingAnswer;
    std::vector<bool> delivered;
};

TEST_F(PaymentDeskTest, PoliciesAnswerOnTheFrameAfterTheRequest) {
    struct Case {
        PayPolicy policy;
        std::vector<bool> expected;
        const char* answerLine;
    };
    const Case cases[] = {
        {PayPolicy::Approve, {true}, "host pay: product 0 paid"},
        {PayPolicy::Decline, {false}, "host pay: product 0 declined"},
        {PayPolicy::Never, {}, "host pay: product 0 left unanswered"},
    };
    for (const Case& c : cases) {
        // The list belongs to the fixture and would still hold the previous policy's answer.
        delivered.clear();
        PaymentDesk desk = make(c.policy);
        LogCapture log;
        desk.request("1", "0", "6");
        EXPECT_TRUE(delivered.empty()) << "answered inside pay";
        EXPECT_TRUE(log.contains("host pay: request kind 1, product 0, price 6"));
        // More frames than needed: Approve and Decline must deliver exactly once, and Never must
        // stay silent although it logs its line.
        for (int frame = 0; frame < 3; ++frame) desk.update();
        EXPECT_EQ(delivered, c.expected);
        EXPECT_TRUE(log.contains(c.answerLine)) << c.answerLine;
        EXPECT_TRUE(questions.empty());
    }
}

TEST_F(PaymentDeskTest, AskShowsTheProductAndWaitsForThePlayer) {
    PaymentDesk desk = make(PayPolicy::Ask);
    desk.request("1", "0", "6");
    desk.update();
    ASSERT_EQ(questions, std::vector<std::string>{"购买2700金币，价格￥6？"});
    for (int frame = 0; frame < 5; ++frame) desk.update();
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(desk.idle());

    // The button only notes the answer. Delivering it on the next update keeps the game's reaction
    // out of the dialog's own callback.
    pendingAnswer(false);
    EXPECT_TRUE(delivered.empty()) << "answered from inside the dialog's button";
    desk.update();
    EXPECT_EQ(delivered, std::vector<bool>{false});
    EXPECT_TRUE(desk.idle());
}

TEST_F(PaymentDeskTest, RequestMadeWhileAnsweringWaitsForTheNextFrame) {
    // The callback needs the desk it is passed to, which does not exist yet at that point, so it
    // goes through a pointer set right after construction.
    PaymentDesk* deskPtr = nullptr;
    PaymentDesk desk(
        PayPolicy::Approve, nullptr, [&](bool success) {
            delivered.push_back(success);
            // Only the first answer asks again; without this condition every approved payment
            // would file another one. The desk must have released the first request before it
            // calls back, or this one would be refused.
            if (delivered.size() == 1) deskPtr->request("1", "5", "6");
        });
    deskPtr = &desk;
    desk.request("1", "0", "6");
    desk.update();
    // One delivery per update: the request filed inside the callback is not handled in the same
    // frame, so the count goes from 1 to 2 only with the next call.
    EXPECT_EQ(delivered.size(), 1u);
    desk.update();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(PaymentDeskTest, ASecondRequestWhileOneWaitsIsRefused) {
    // The line names both payments: the refused one is product 0, the one still open is product 5.
    const std::string refused =
        "host pay: request kind 1, product 0, price 6 refused: product 5 is still waiting for its answer";
    {
        // Before the first one is decided.
        PaymentDesk desk = make(PayPolicy::Approve);
        LogCapture log;
        EXPECT_TRUE(desk.request("1", "5", "6"));
        EXPECT_FALSE(desk.request("1", "0", "6")) << "charged twice";
        EXPECT_TRUE(log.contains(refused));
        // The refused request is dropped, not queued, so three frames bring one answer and not
        // two.
        for (int frame = 0; frame < 3; ++frame) desk.update();
        EXPECT_EQ(delivered, std::vector<bool>{true});
        EXPECT_FALSE(desk.waiting());
    }
    {
        // An answer that never comes keeps the desk waiting.
        delivered.clear();
        PaymentDesk desk = make(PayPolicy::Never);
        LogCapture log;
        EXPECT_TRUE(desk.request("1", "5", "6"));
        for (int frame = 0; frame < 3; ++frame) desk.update();
        // Frames alone do not free the desk. Under Never the first request stays open, and later
        // ones are refused as well.
        EXPECT_FALSE(desk.request("1", "0", "6"));
        EXPECT_TRUE(log.contains(refused));
        EXPECT_TRUE(desk.waiting());
        EXPECT_TRUE(delivered.empty());
    }
    // Once answered, the next one is taken.
    delivered.clear();
    PaymentDesk desk = make(PayPolicy::Decline);
    EXPECT_TRUE(desk.request("1", "0", "6"));
    desk.update();
    EXPECT_FALSE(desk.waiting());
    // A declined payment frees the desk just as a paid one does.
    EXPECT_TRUE(desk.request("1", "1", "18"));
    desk.update();
    EXPECT_EQ(delivered, (std::vector<bool>{false, false}));
}

TEST(PaymentQuestionTest, NamesEveryProductInEveryLanguage) {
    struct Case {
        const char* code;
        const char* price;
        const char* chinese;
        const char* english;
    };
    // Code 9 is not a known product, so the question falls back to the code itself: "item 9". The
    // price is taken from the request as given.
    const Case cases[] = {
        {"4", "128", "购买78888金币，价格￥128？", "Buy 78888 gold for ¥128?"},
        {"5", "6", "补满体力，价格￥6？", "Refill your lives for ¥6?"},
        {"7", "6", "购买车票，价格￥6？", "Buy a ticket for ¥6?"},
        {"9", "3", "购买物品 9，价格￥3？", "Buy item 9 for ¥3?"},
    };
    LangFactory* texts = LangFactory::sharedLangFactory();
    for (const Case& c : cases) EXPECT_EQ(PaymentDesk::question(c.code, c.price), c.chinese);
    ASSERT_TRUE(texts->setLanguage(LangFactory::EN));
    for (const Case& c : cases) EXPECT_EQ(PaymentDesk::question(c.code, c.price), c.english);
    // The language is shared by the whole process, so it is put back for the tests that compare
    // Chinese texts.
    texts->setLanguage(LangFactory::ZH);
}

TEST(PayPolicyTest, ParsesTheOptionWords) {
    EXPECT_EQ(parsePayPolicy("approve"), PayPolicy::Approve);
    EXPECT_EQ(parsePayPolicy("decline"), PayPolicy::Decline);
    EXPECT_EQ(parsePayPolicy("never"), PayPolicy::Never);
    EXPECT_EQ(parsePayPolicy("ask"), PayPolicy::Ask);
    // Unknown and empty words give no policy at all, which leaves the caller to decide instead of
    // silently choosing one.
    EXPECT_EQ(parsePayPolicy("yes"), std::nullopt);
    EXPECT_EQ(parsePayPolicy(""), std::nullopt);
}
