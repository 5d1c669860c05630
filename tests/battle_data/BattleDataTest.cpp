/*
 * Drives the shared match object through the battle functions and the host entry functions, then
 * compares the score report, the messages to the host and the battle events with exact strings.
 * Calls go in through NetBattleData, the netBattle functions or the Java_ entries; what comes out
 * is caught by HostRecorder, which stands in for the host's two methods, and by EventRecorder,
 * which listens on the dispatcher. The match, the method table, the dispatcher and the picture
 * addresses in UserData outlive a single test, so a test starts its own match first and the
 * recorders undo their registrations when they go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/NetBattleData.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "engine/base/Log.h"
#include "player/UserData.h"

namespace {

// What the game sent to the host's two battle methods, in order.
class HostRecorder {
public:
    // Both handlers capture this, so the recorder must stay alive and in place as long as they are
    // registered. Create it before the calls whose messages matter, since it records nothing
    // retroactively.
    HostRecorder() {
        // An empty sink keeps log lines out of the test output; the destructor passes nullptr to
        // take it away again.
        eng::setLogSink([](const std::string&) {});
        auto& table = HostMethodTable::getInstance();
        table.clear();
        table.registerMethod(HOST_CLASS_PATH, "battleClientSendMessage", HOST_SIG_STRING,
                             [this](const std::vector<std::string>& args) { sent.push_back("send " + args.at(0)); });
        table.registerMethod(HOST_CLASS_PATH, "battleCenterSubmitBattleScore", HOST_SIG_STRING,
                             [this](const std::vector<std::string>& args) { sent.push_back("score " + args.at(0)); });
    }
    // The table is cleared before the member sent is destroyed, so no handler is left that would
    // push into a dead vector.
    ~HostRecorder() {
        HostMethodTable::getInstance().clear();
        eng::setLogSink(nullptr);
    }
    // Both methods write to one list, with a "send " or "score " prefix, so a test can check their
    // order relative to each other.
    std::vector<std::string> sent;
};

// Records the battle events in the order they arrive, with the opponent's
// picture address as it was at that moment.
class EventRecorder : public eng::Ref {
public:
    // Registers this object once per entry of kTypes. The destructor walks the same array through
    // the same handlerFor, so that each removal names the same target, type and handler as its
    // registration.
    EventRecorder() {
        for (EDataSaveType type : kTypes) {
            ComEventDispacher::getInstance()->addEventListener(this, type, handlerFor(type));
        }
    }
    // The recorders live on the stack while the dispatcher is shared, so a listener left behind
    // would point at a dead object in later tests.
    ~EventRecorder() override {
        for (EDataSaveType type : kTypes) {
            ComEventDispacher::getInstance()->removeEventListener(this, type, handlerFor(type));
        }
    }
    // The picture address is read while the event is being handled, not afterwards. That is how a
    // test can tell whether UserData was filled before or after a given event.
    void leftTime() { seen.push_back("45 enemy picture '" + UserData::enemyTouXiang + "'"); }
    void matched() { seen.push_back("41 enemy picture '" + UserData::enemyTouXiang + "'"); }
    void enemyFound() { seen.push_back("43"); }
    void enemyWrong() { seen.push_back("44"); }
    void stool() { seen.push_back("48"); }
    std::vector<std::string> seen;

private:
    // A type added here also needs a case in handlerFor; otherwise the default branch records it
    // as "48".
    static constexpr EDataSaveType kTypes[] = {EVENT_BATTLE_LEFT_TIME, EVENT_BATTLE_MATCHED, EVENT_ENEMY_FOUND,
                                               EVENT_ENEMY_WRONG, EVENT_ENEMY_STOOL};
    static eng::SEL_CallFunc handlerFor(EDataSaveType type) {
        switch (type) {
            case EVENT_BATTLE_LEFT_TIME: return callfunc_selector(EventRecorder::leftTime);
            case EVENT_BATTLE_MATCHED: return callfunc_selector(EventRecorder::matched);
            case EVENT_ENEMY_FOUND: return callfunc_selector(EventRecorder::enemyFound);
            case EVENT_ENEMY_WRONG: return callfunc_selector(EventRecorder::enemyWrong);
            default: return callfunc_selector(EventRecorder::stool);
        }
    }
};

// Returns the shared object, which the caller must not delete. The own id goes in first, then the
// own picture, the opponent's id and the opponent's picture.
NetBattleData* newMatch(const std::string& myId = "me-1") {
    NetBattleData* data = NetBattleData::sharedNetBattleData();
    data->initMyAndEnemyInfo(myId);
    data->setMyAndEnemyInfo("http://me.png", "them-2", "http://them.png");
    return data;
}

// Sets both scores and the last finder directly, so each rule is tested without playing the finds.
// At 4 to 4 with 0 s left the flag decides; at 3 to 5 with 0 s the flag is true and the player
// still loses, because the flag counts only in a tie. With 20 s left, 5 to 10 gives false and
// true, since each side is judged on its own count.
TEST(BattleScoreReport, DecidesTheWinnerByTheCountTheClockAndTheLastFind) {
    struct Case {
        int mine, theirs, timeLeft;
        bool iFoundLast;
        const char* myResult;
        const char* theirResult;
    };
    const Case cases[] = {
        {4, 4, 0, true, "true", "false"},   // time up, tie: the last find wins
        {4, 4, 0, false, "false", "true"},
        {0, 0, 0, true, "false", "false"},  // nobody found anything
        {3, 5, 0, true, "false", "true"},   // time up: the higher count wins
        {9, 5, 20, true, "true", "false"},  // the count completed with time left
        // Both ninth finds crossed on the wire: with time left each side's
        // result is only whether it completed the count, and both did.
        {9, 9, 20, false, "true", "true"},
        // A find still on its way when the ninth landed counts on: past nine
        // is still a completed count.
        {5, 10, 20, true, "false", "true"},
    };
    for (const Case& c : cases) {
        NetBattleData* data = newMatch();
        data->me()->setScore(c.mine);
        data->enemy()->setScore(c.theirs);
        data->setIFindRightLast(c.iFoundLast);
        netBattleLeftTime(c.timeLeft);
        // One clock serves both players: the same seconds are expected in both halves of the
        // report.
        const std::string t = std::to_string(c.timeLeft);
        EXPECT_EQ(data->getBattleScoreJsonData(),
                  "{'data':[{'rk_uid':'me-1','find_num':" + std::to_string(c.mine) + ",'time':" + t +
                      ",'result':" + c.myResult + "},{'rk_uid':'them-2','find_num':" + std::to_string(c.theirs) +
                      ",'time':" + t + ",'result':" + c.theirResult + "}]}")
            << c.mine << " vs " << c.theirs << " with " << c.timeLeft << " s left";
    }
}

// An id is free text inside a single-quoted string, so a quote, a backslash or a control character
// in it could break the report apart. The quoted column is mostly raw strings: the backslashes
// seen there are the characters expected in the report.
TEST(BattleScoreReport, CarriesAnyIdInsideItsQuotes) {
    struct Case {
        const char* id;
        const char* quoted;  // as it stands in the report
    };
    const Case cases[] = {
        {"ann", "'ann'"},
        {"小明", "'小明'"},  // UTF-8 as it is
        {"o'brien", R"('o\'brien')"},
        {R"(say "hi")", R"('say "hi"')"},  // double quotes need nothing inside single ones
        {R"(back\slash)", R"('back\\slash')"},
        {R"(end\)", R"('end\\')"},  // would otherwise escape the closing quote
        {R"(\'},{'rk_uid':'x)", R"('\\\'},{\'rk_uid\':\'x')"},
        {"two\nlines\ttab\r", R"('two\nlines\ttab\r')"},
        {"bell\x07", R"('bell\u0007')"},
    };
    for (const Case& c : cases) {
        NetBattleData* data = newMatch(c.id);
        // Replaces the opponent's id from newMatch with the same one, so a single expected text
        // serves both players and the escaping is checked in both places.
        data->setMyAndEnemyInfo("", c.id, "");
        netBattleLeftTime(0);
        const std::string player = std::string("{'rk_uid':") + c.quoted + ",'find_num':0,'time':0,'result':false}";
        EXPECT_EQ(data->getBattleScoreJsonData(), "{'data':[" + player + "," + player + "]}") << c.id;
    }
}

// The score runs 0, 1, 2 and back to 1: the first wrong tap finds nothing to take, two finds add,
// the second wrong tap takes one, and the last call leaves the count alone. That makes five calls
// but four messages. The later wrong tap does not clear foundLast either.
TEST(BattleMessages, FindsAndWrongTapsGoToTheHostAndCountTheLocalScore) {
    HostRecorder host;
    NetBattleData* data = newMatch();
    netBattleFindSomethingWrong();  // nothing to lose yet: nothing sent
    netBattleFindSomething();
    netBattleFindSomething();
    netBattleFindSomethingWrong();
    netBattleSentDaBian();
    EXPECT_EQ(data->me()->getScore(), 1);
    EXPECT_TRUE(data->foundLast);
    EXPECT_EQ(host.sent, (std::vector<std::string>{"send 11,0,1,0,0,0,0", "send 11,0,1,0,0,0,0",
                                                   "send 22,0,1,0,0,0,0", "send 55,0,1,0,0,0,0"}));

    // Empties the list so that the count below covers what the end of time sends and nothing
    // earlier.
    host.sent.clear();
    netBattleTimeOver();
    EXPECT_EQ(data->me()->time, 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], "score " + data->getBattleScoreJsonData());
}

// One loss must give one left-time event and one host message. Only the "45" is compared, because
// the picture address after it depends on what earlier tests left in UserData.
TEST(BattleMessages, LosingAsksForTheTimeLeftBeforeTheReportGoes) {
    HostRecorder host;
    newMatch();
    EventRecorder events;
    netBattleLose();
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0].substr(0, 2), "45");
    EXPECT_EQ(host.sent.size(), 1u);
}

TEST(BattleHostEntries, MatchDataAndOpponentMessages) {
    HostRecorder host;
    // These addresses are static and may hold values from an earlier test; the first event below
    // is expected to show an empty one.
    UserData::myselfTouXiang.clear();
    UserData::enemyTouXiang.clear();
    Java_com_tavor_org_KIVU_initMyAndEnemyInfo("me-7");
    Java_com_tavor_org_KIVU_setMyAndEnemyInfo("http://a.png", "them-8", "http://b.png");
    NetBattleData* data = NetBattleData::sharedNetBattleData();
    EXPECT_EQ(data->me()->uid, "me-7");
    EXPECT_EQ(data->enemy()->uid, "them-8");

    Java_com_tavor_org_KIVU_initMyAndEnemyInfo(nullptr);  // no id: the match stays
    EXPECT_EQ(data->me()->uid, "me-7");

    {
        // The block ends this recorder's life, so its listeners are gone before the next one
        // registers and starts with an empty list.
        EventRecorder events;
        Java_com_tavor_org_KIVU_onNetBattleInitCompleted();
        // The opponent's picture is copied between the two events.
        EXPECT_EQ(events.seen,
                  (std::vector<std::string>{"45 enemy picture ''", "41 enemy picture 'http://b.png'"}));
        EXPECT_EQ(UserData::myselfTouXiang, "http://a.png");
    }

    EventRecorder events;
    // Set to true first, so that the false expected at the end proves that an opponent's find
    // changed it.
    data->setIFindRightLast(true);
    // The score stays at 0 but the event still goes out, which is the leading "44" in the list
    // below.
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("22");  // at 0 the opponent stays at 0
    EXPECT_EQ(data->enemy()->getScore(), 0);
    // From here the opponent's score goes 1, 2, 1, and "55" leaves it there. The unknown "99" and
    // the null message give no event, so seven messages make five events.
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("11");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("22");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("55");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived("99");
    Java_com_tavor_org_KIVU_onNetBattleMessageReceived(nullptr);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"44", "43", "43", "44", "48"}));
    EXPECT_EQ(data->enemy()->getScore(), 1);
    EXPECT_FALSE(data->foundLast) << "the opponent's find makes them the last to find";
    // Messages from the opponent must not be sent back out through the host.
    EXPECT_TRUE(host.sent.empty());
}

}  // namespace
