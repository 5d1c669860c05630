// The player record: first run, caps, lives, passes, stars, the figure's
// position, the scramble and starting over.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "RulesTestEnv.h"
#include "services/host/HostBridge.h"
#include "services/host/HostMethodTable.h"
#include "data/T_String.h"
#include "player/T_Simple_Encode.h"

namespace {

class UserDataTest : public RulesTest {
protected:
    // Reads the raw text from the settings, past UserData, so a test can see the form in which a
    // value is really kept.
    std::string stored(const std::string& key) { return eng::Settings::getInstance().getStringForKey(key); }
};

// Counts the change events of gold, keys and lives.
class ChangeCounter : public eng::Ref {
public:
    // Counts from its construction on, so changes made while the fixture set up the record are not
    // included.
    ChangeCounter() {
        auto* events = ComEventDispacher::getInstance();
        events->addEventListener(this, EVENT_GOLD_CHANGED, callfunc_selector(ChangeCounter::onGold));
        events->addEventListener(this, EVENT_KEY_CHANGED, callfunc_selector(ChangeCounter::onKey));
        events->addEventListener(this, EVENT_LIFE_CHANGED, callfunc_selector(ChangeCounter::onLife));
    }
    // The counter lives on a test's stack while the dispatcher is shared by the whole program.
    // Each registration is taken back with the same event and selector, or a later event would
    // call into a dead object.
    ~ChangeCounter() override {
        auto* events = ComEventDispacher::getInstance();
        events->removeEventListener(this, EVENT_GOLD_CHANGED, callfunc_selector(ChangeCounter::onGold));
        events->removeEventListener(this, EVENT_KEY_CHANGED, callfunc_selector(ChangeCounter::onKey));
        events->removeEventListener(this, EVENT_LIFE_CHANGED, callfunc_selector(ChangeCounter::onLife));
    }
    void onGold() { ++gold; }
    void onKey() { ++key; }
    void onLife() { ++life; }
    int gold = 0, key = 0, life = 0;
};

TEST_F(UserDataTest, AFreshRecordGetsTheFirstRunAmountsOnce) {
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), UserData::FIRST_RUN_GOLD);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), UserData::FIRST_RUN_LIFE);
    EXPECT_EQ(user->getAttrValue(UserData::KEY), UserData::FIRST_RUN_KEY);
    EXPECT_EQ(user->getAttrValue(UserData::ATOM), UserData::FIRST_RUN_ATOM);
    EXPECT_EQ(user->getAttrValue(UserData::LEIFENG), UserData::FIRST_RUN_LEIFENG);
    EXPECT_EQ(user->getAttrValue("init_data"), 1);
    EXPECT_EQ(user->getAtId(), "101");
    // The amounts a new player gets must fit under the caps that later additions are held to.
    EXPECT_LE(UserData::FIRST_RUN_GOLD, Config::shared()->get_I("max_gold"));
    EXPECT_LE(UserData::FIRST_RUN_LIFE, user->get_max_life());
    // A name that was never written reads as 0 or as an empty text, so a caller cannot tell it
    // from a stored 0 or "".
    EXPECT_EQ(user->getAttrValue("never_written"), 0);
    EXPECT_EQ(user->getAttr_V("never_written"), "");

    user->setAttrValue(UserData::GOLD, 5);
    // reload() builds the record from the settings again, as a restart does, and returns the one
    // to use from here on. That is why user is assigned anew after each reload.
    user = UserData::reload();
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 5) << "a later start keeps what the player has";
}

TEST_F(UserDataTest, IntegersAreNeverStoredInPlainText) {
    // The values cover a single digit, several digits, a minus sign and a repeated digit.
    for (int value : {0, 7, 12345, -42, 99999}) {
        user->setAttrValue("pay_times", value);
        const std::string text = stored("pay_times");
        const std::string plain = T_String::itoa(value);
        // The scramble replaces character by character, so the length stays: "-42" is stored as
        // three characters, none of them a digit or a minus.
        ASSERT_EQ(text.size(), plain.size());
        for (char c : text) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c)) || c == '-') << value;
        EXPECT_EQ(T_Simple_Encode::decoded(text), plain);
    }
    // These values were written by the first-run setup or by the record itself, not by this test,
    // and must be scrambled all the same.
    for (const std::string& name : {UserData::GOLD, UserData::LIFE, UserData::KEY, UserData::ATOM, UserData::LEIFENG,
                                    std::string("init_data")})
        EXPECT_NE(stored(name), T_String::itoa(user->getAttrValue(name))) << name;

    // The smallest int has the longest text, ten digits and a sign; it makes the round trip
    // through the two functions that change the string in place.
    std::string text = "-2147483648";
    T_Simple_Encode::encode(text);
    T_Simple_Encode::decode(text);
    EXPECT_EQ(text, "-2147483648");

    // What is stored is read back by the next start, texts as they are.
    user->setAttr_V("is_first_time", "true");
    // setAttr_V keeps a text as it is, while setAttrValue scrambles numbers; a reader has to use
    // the matching call.
    EXPECT_EQ(stored("is_first_time"), "true");
    user = UserData::reload();
    // 99999 is the last value the loop above wrote.
    EXPECT_EQ(user->getAttrValue("pay_times"), 99999);
    EXPECT_EQ(user->getAttr_V("is_first_time"), "true");
}

TEST_F(UserDataTest, AddingKeepsWithinTheCaps) {
    // "added" is the change that really took place, which addAttrValue returns, and "full" is what
    // is_Full() says straight after it.
    struct Case {
        std::string name;
        int start, delta, result, added;
        bool full;
    };
    // Full means that something was cut off, not that the cap is reached: 70 + 50 = 120 is cut to
    // 99, adds 29 and is full, while 70 + 29 lands exactly on 99 and is not. Below zero the value
    // stops at 0, so 4 - 10 adds -4. Without a cap the largest int is the limit: 2147483600 + 1000
    // would overflow and stops after adding 47.
    const std::vector<Case> cases = {
        {UserData::KEY, 70, 50, 99, 29, true},
        {UserData::KEY, 70, 29, 99, 29, false},
        {UserData::GOLD, 4, -10, 0, -4, false},
        {UserData::GOLD, 99990, 20, 99999, 9, true},  // "max_gold" of the configuration
        {UserData::ATOM, 98, 5, 99, 1, true},
        {UserData::LEIFENG, 0, 100, 99, 99, true},
        {UserData::LIFE, 6, 5, 8, 2, true},
        {"pay_times", 5, 1000000, 1000005, 1000000, false},  // no cap
        {"pay_times", 2147483600, 1000, 2147483647, 47, true},
    };
    for (const Case& c : cases) {
        user->setAttrValue(c.name, c.start);
        EXPECT_EQ(user->addAttrValue(c.name, c.delta), c.added) << c.name << " " << c.start << "+" << c.delta;
        EXPECT_EQ(user->getAttrValue(c.name), c.result) << c.name;
        EXPECT_EQ(user->is_Full(), c.full) << c.name << " " << c.start << "+" << c.delta;
        // Having fewer than 8 lives can start the timer, and a pending time left over from one
        // case must not hand out a life in the next.
        user->setNextAddLifeTime(0);
    }
}

TEST_F(UserDataTest, GoldKeysAndLivesTellTheirListeners) {
    ChangeCounter counter;
    user->addAttrValue(UserData::GOLD, 10);
    user->addAttrValue(UserData::GOLD, -1);
    user->addAttrValue(UserData::KEY, 1);
    user->addAttrValue(UserData::LIFE, -1);
    // Atoms have no listener here; this addition must not turn up in any of the three counts.
    user->addAttrValue(UserData::ATOM, 1);
    user->setAttrValue(UserData::GOLD, 3);  // a plain set tells nobody
    EXPECT_EQ(counter.gold, 2);
    EXPECT_EQ(counter.key, 1);
    EXPECT_EQ(counter.life, 1);
}

TEST_F(UserDataTest, LivesComeBackEvery900SecondsAlsoWhileClosed) {
    struct Case {
        const char* what;
        int lives;
        long long pendingFromNow;  // 0: no life pending
        int expectedLives;
        long long expectedPendingFromPending;  // relative to the old pending time; 0: none
    };
    // The first life is due at the pending time and one more for each full 900 s after it. 1800 s
    // late with 2 lives gives 1 + 1800 / 900 = 3 lives, so 5, and the next is due at pending +
    // 2700. That is counted from the old due time, not from now, so no waiting time is lost. 6300
    // s late gives 8 lives, so 1 + 8 = 9 is held at 8 and the timer is cleared.
    const std::vector<Case> cases = {
        {"6300 s late with 1 of 8", 1, -6300, 8, 0},
        {"100 s late with 7 of 8", 7, -100, 8, 0},
        {"100 s late with 2 of 8", 2, -100, 3, 900},
        {"1800 s late with 2 of 8", 2, -1800, 5, 2700},
        {"exactly due with 2 of 8", 2, 0, 3, 900},
        {"not yet due", 3, 10, 3, 0},
    };
    for (const Case& c : cases) {
        const long long pending = now + c.pendingFromNow;
        user->setAttrValue(UserData::LIFE, c.lives);
        user->setNextAddLifeTime(static_cast<int>(pending));
        user = UserData::reload();  // as after a restart
        EXPECT_EQ(user->getAttrValue(UserData::LIFE), c.expectedLives) << c.what;
        // This case is taken first because its last column is 0, which the branch below would read
        // as "no timer".
        if (c.pendingFromNow > 0)
            EXPECT_EQ(user->getNextAddLifeTime(), pending) << c.what << ": unchanged";
        else if (c.expectedPendingFromPending == 0)
            EXPECT_EQ(user->getNextAddLifeTime(), 0) << c.what;
        else
            EXPECT_EQ(user->getNextAddLifeTime(), pending + c.expectedPendingFromPending) << c.what;
    }

    // Below the maximum with nothing pending, the clock starts.
    user->setAttrValue(UserData::LIFE, 3);
    user->setNextAddLifeTime(0);
    // Nothing ticks between the calls: reading the record is enough to bring lives and timer into
    // line with the clock.
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 3);
    EXPECT_EQ(user->getNextAddLifeTime(), now + 900);
    // Full lives clear a pending time.
    user->setAttrValue(UserData::LIFE, 8);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8);
    EXPECT_EQ(user->getNextAddLifeTime(), 0);
}

TEST_F(UserDataTest, LosingALifeStartsTheTimerOnlyWhenNoneRuns) {
    ASSERT_EQ(user->getAttrValue(UserData::LIFE), 8);
    ASSERT_EQ(user->getNextAddLifeTime(), 0);
    user->addAttrValue(UserData::LIFE, -1);
    EXPECT_EQ(user->getNextAddLifeTime(), now + 900);
    // Say the first life was lost at T, so the next is due at T + 900. The second loss at T + 100
    // leaves that as it is. At T + 900 the lives go from 6 to 7, which is still below 8, so a new
    // period runs to T + 1800.
    now += 100;
    user->addAttrValue(UserData::LIFE, -1);
    EXPECT_EQ(user->getNextAddLifeTime(), now - 100 + 900) << "the running timer is kept";
    now += 800;
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 7);
    EXPECT_EQ(user->getNextAddLifeTime(), now + 900);
}

// Epoch seconds pass 2^31 - 1 on 19 January 2038: a life lost just before
// is due just after, and the time is kept in the record's usual form.
TEST_F(UserDataTest, TheNextLifeTimeGoesPastJanuary2038) {
    // The clock stands at 2147483547, so the life is due at 2147484447, which is 800 more than a
    // 32-bit int can hold.
    now = 2147483647LL - 100;
    ASSERT_EQ(user->getAttrValue(UserData::LIFE), 8);
    user->addAttrValue(UserData::LIFE, -1);
    EXPECT_EQ(user->getNextAddLifeTime(), now + 900);
    EXPECT_EQ(T_Simple_Encode::decoded(stored("nextAddLifeTime")), std::to_string(now + 900))
        << "scrambled decimal text, as a record of today has it";
    // The reload makes the record parse the large number from its text, not just keep it in
    // memory.
    user = UserData::reload();
    EXPECT_EQ(user->getNextAddLifeTime(), now + 900) << "read back after a restart";
    // One second before the due time nothing may come back; at the due time itself the life is
    // there and, with 8 of 8, the timer is cleared.
    now += 899;
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 7);
    now += 1;
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8) << "the life comes back on time";
    EXPECT_EQ(user->getNextAddLifeTime(), 0);
}

TEST_F(UserDataTest, PassingRecordsTheLevelAndMovesOnFromTheCurrentOne) {
    // Both start above zero, so it shows whether a pass clears them.
    user->setAttrValue("lastday", 5);
    user->setAttrValue("lasttimes", 3);

    user->onPass("102");  // not where the figure stands
    EXPECT_TRUE(user->isPassed("102"));
    EXPECT_EQ(user->getAtId(), "101");
    EXPECT_EQ(user->getAttrValue("lasttimes"), 3);

    // Passing the level the figure stands on moves it by one step and clears both counters. It
    // stops at 102 although that level is passed already: passed levels are not skipped.
    user->onPass("101");
    EXPECT_EQ(user->getAtId(), "102");
    EXPECT_EQ(user->getAttrValue("lastday"), 0);
    EXPECT_EQ(user->getAttrValue("lasttimes"), 0);

    user->onPass("101");  // again: nothing
    // The list keeps the order of passing and ends each entry with a comma; a level passed twice
    // is entered once. The level ids are stored as plain text.
    EXPECT_EQ(stored(UserData::KEY_LOSS_PASS), "102,101,");
    EXPECT_EQ(stored("AtId"), "102");

    user = UserData::reload();
    EXPECT_TRUE(user->isPassed("101"));
    EXPECT_TRUE(user->isPassed("102"));
    EXPECT_FALSE(user->isPassed("103"));
    EXPECT_EQ(user->getAtId(), "102");
}

TEST_F(UserDataTest, PassingTheLastLevelKeepsTheFigureAndTheTries) {
    // The position is written straight to the settings and taken up by the reload, which saves
    // passing every level before it.
    eng::Settings::getInstance().setStringForKey("AtId", "302");  // nextid is empty
    user = UserData::reload();
    user->setAttrValue("lasttimes", 4);
    user->onPass("302");
    EXPECT_TRUE(user->isPassed("302"));
    EXPECT_EQ(user->getAtId(), "302");
    // With no next level the figure does not move, and so the tries are not cleared either.
    EXPECT_EQ(user->getAttrValue("lasttimes"), 4);
}

TEST_F(UserDataTest, StarsOnlyEverGoUp) {
    // -1 means no stars recorded yet.
    EXPECT_EQ(user->getGuankaStar("101"), -1);
    user->setAtStars("101", 2);
    user->setAtStars("101", 1);
    EXPECT_EQ(user->getGuankaStar("101"), 2);
    user->setAtStars("101", 3);
    user->setAtStars("102", 1);
    // Entries are "level:stars" with commas only between them, unlike the pass list, which also
    // ends with one. The lower result for 101 left no trace.
    EXPECT_EQ(stored(UserData::KEY_DATA_STARS), "101:3,102:1");
    user = UserData::reload();
    EXPECT_EQ(user->getStars(), (std::map<std::string, int>{{"101", 3}, {"102", 1}}));
}

TEST_F(UserDataTest, OneTimeAnswers) {
    // Asking uses the answer up: the first call says yes and notes it in the record, so later
    // calls say no, after a reload too.
    EXPECT_TRUE(user->is_Newer());
    EXPECT_FALSE(user->is_Newer());
    EXPECT_FALSE(UserData::reload()->is_Newer()) << "once per installation";

    // The reload above replaced the record, so the current one is fetched before going on.
    user = UserData::sharedUserData();
    user->addgold_on_shensu(40);
    // The second amount replaces the first: the result is 25, not 65.
    user->addgold_on_shensu(25);  // the last bonus counts
    EXPECT_EQ(user->getgold_on_shensu(), 25);
    EXPECT_EQ(user->getgold_on_shensu(), 0) << "paid once";
}

TEST_F(UserDataTest, TheFigureStandsOnItsStation) {
    struct Case {
        const char* atId;
        PointF expected;
    };
    const std::vector<Case> cases = {
        {"101", {100, 200}},
        {"106", {500, 110}},   // a traffic level stands on its theme's first stop
        {"201", {1300, 200}},  // a big-map theme's level stands on the marker, panel offset 800
        {"203", {1300, 200}},
        {"204", {870, 80}},    // traffic in a big-map theme keeps its stop
        {"301", {1810, 20}},
        {"302", {1830, 40}},
        {"1101", {2700, 0}},   // theme 11 shows only its marker
        {"9999", {0, 0}},      // a level without a station
        {"4711", {0, 0}},      // no such level
    };
    for (const Case& c : cases) {
        // The level id is changed in the settings behind the record's back; the reload makes the
        // record take it up.
        eng::Settings::getInstance().setStringForKey("AtId", c.atId);
        EXPECT_EQ(UserData::reload()->get_At_Point(), c.expected) << c.atId;
    }
}

TEST_F(UserDataTest, StartingOverAsksTheHostAndBuildsAFreshRecord) {
    int asked = 0;
    // The reset reaches this handler through the table, by class path, method name and signature,
    // so all three must match. The handler empties the settings in place of the real host.
    HostMethodTable::getInstance().registerMethod(HOST_CLASS_PATH, "cleanApplicationData", HOST_SIG_VOID,
                                                  [&](const std::vector<std::string>&) {
                                                      ++asked;
                                                      eng::Settings::getInstance().clear();
                                                  });
    user->setAttrValue(UserData::GOLD, 5);
    user->onPass("101");
    user->resetdata();
    // The handler holds references to this test's locals, so it must leave the shared table before
    // the test returns.
    HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "cleanApplicationData", HOST_SIG_VOID);

    EXPECT_EQ(asked, 1);
    // Fetched again instead of using user, because the reset builds a new record.
    UserData* fresh = UserData::sharedUserData();
    EXPECT_EQ(fresh->getAttrValue(UserData::GOLD), UserData::FIRST_RUN_GOLD);
    EXPECT_FALSE(fresh->isPassed("101"));
    EXPECT_EQ(fresh->getAtId(), "101");
    // The first-run setup has run again and stored its mark, scrambled like other numbers.
    EXPECT_EQ(stored("init_data"), T_Simple_Encode::encoded("1"));
}

}  // namespace
