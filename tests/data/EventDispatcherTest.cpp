// Registration and dispatch order of the game's numbered events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/events/ComEventDispacher.h"

namespace {

// Shared log of handler calls in the order they ran. A test that dispatches more than once clears
// it in between, so that each expectation covers only the latest dispatches.
std::vector<std::string> calls;

// Its two handlers write different suffixes, so the log shows both which listener ran and through
// which registration.
class Listener : public eng::Ref {
public:
    explicit Listener(std::string name) : name(std::move(name)) {}
    void onA() { calls.push_back(name + ".a"); }
    void onB() { calls.push_back(name + ".b"); }
    std::string name;
};

// A listener that changes the registrations from inside its handler.
class Meddler : public eng::Ref {
public:
    // Removal needs the same target, type and handler as the registration, so this takes effect
    // only for a meddler registered with removeSelf itself under EVENT_GOLD_CHANGED.
    void removeSelf() {
        calls.push_back("meddler");
        ComEventDispacher::getInstance()->removeEventListener(this, EVENT_GOLD_CHANGED,
                                                              callfunc_selector(Meddler::removeSelf));
    }
    // Registers under the very type being dispatched. The test has to set `other` first, since it
    // starts out null.
    void addOther() {
        calls.push_back("meddler");
        ComEventDispacher::getInstance()->addEventListener(other, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onB));
    }
    // Not owned; it points at a listener of the fixture.
    Listener* other = nullptr;
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Tries all twelve combinations of listener, type and handler, whether or not the test
    // registered them: removing an absent one changes nothing. It has to happen here because the
    // listeners are fixture members and are destroyed right after.
    void TearDown() override {
        // Nothing may outlive the listeners of this test.
        for (Listener* l : {&one, &two, &three})
            for (EDataSaveType t : {EVENT_GOLD_CHANGED, EVENT_KEY_CHANGED})
                for (auto h : {callfunc_selector(Listener::onA), callfunc_selector(Listener::onB)})
                    events->removeEventListener(l, t, h);
        // The meddler is only ever registered for EVENT_GOLD_CHANGED, so one type is enough.
        for (auto h : {callfunc_selector(Meddler::removeSelf), callfunc_selector(Meddler::addOther)})
            events->removeEventListener(&meddler, EVENT_GOLD_CHANGED, h);
        // Fails if a test leaves behind a registration that the loops above do not cover.
        EXPECT_EQ(events->size(), before);
    }

    // The dispatcher is shared by the whole program, so sizes are compared with `before`, not with
    // zero.
    ComEventDispacher* events = ComEventDispacher::getInstance();
    // Taken while the fixture is built, ahead of any registration the test body makes.
    std::size_t before = ComEventDispacher::getInstance()->size();
    Listener one{"one"}, two{"two"}, three{"three"};
    Meddler meddler;
};

// `two` is registered before `one`, so the expected order cannot come from the names or from the
// order of the members. The key registration in between must stay silent.
TEST_F(EventDispatcherTest, CallsMatchingListenersInRegistrationOrder) {
    events->addEventListener(&two, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&one, EVENT_KEY_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onB));
    events->dispachEvent(EVENT_GOLD_CHANGED);
    EXPECT_EQ(calls, (std::vector<std::string>{"two.a", "one.b"}));

    calls.clear();
    events->dispachEvent(static_cast<EDataSaveType>(7));  // an unused id
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, DuplicatesAreIgnoredAndRemovalTakesExactlyTheMatch) {
    events->addEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    // The second, identical call added nothing.
    EXPECT_EQ(events->size(), before + 1);

    // Another handler, type or target is another registration.
    events->addEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onB));
    // From here `one` holds three registrations that differ only in handler or type.
    events->addEventListener(&one, EVENT_KEY_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&two, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    EXPECT_EQ(events->size(), before + 4);

    // The type and handler are registered, but for other targets; the target has to match too.
    events->removeEventListener(&three, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));  // none
    EXPECT_EQ(events->size(), before + 4);

    // Leaves one.b and two.a for gold and one.a for key, so the gold dispatch below logs two
    // calls.
    events->removeEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    EXPECT_EQ(events->size(), before + 3);
    events->dispachEvent(EVENT_GOLD_CHANGED);
    EXPECT_EQ(calls, (std::vector<std::string>{"one.b", "two.a"})) << "the others keep their order";
}

// The result is that of a walk by position: with meddler, one, two in the list, removing the
// meddler moves `one` into its place, and the next step lands on `two`.
TEST_F(EventDispatcherTest, ARemovalDuringDispatchSkipsTheNextEntryOnce) {
    events->addEventListener(&meddler, EVENT_GOLD_CHANGED, callfunc_selector(Meddler::removeSelf));
    events->addEventListener(&one, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&two, EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA));
    events->dispachEvent(EVENT_GOLD_CHANGED);
    EXPECT_EQ(calls, (std::vector<std::string>{"meddler", "two.a"}));

    calls.clear();
    // The skipped listener was not lost: with the meddler gone, both remaining ones run.
    events->dispachEvent(EVENT_GOLD_CHANGED);
    EXPECT_EQ(calls, (std::vector<std::string>{"one.a", "two.a"}));
}

// The new entry goes to the end, which the running walk still reaches.
TEST_F(EventDispatcherTest, AListenerAddedDuringDispatchIsCalledInTheSameDispatch) {
    meddler.other = &three;
    events->addEventListener(&meddler, EVENT_GOLD_CHANGED, callfunc_selector(Meddler::addOther));
    // Other entries, so that the list may have to grow while it is walked.
    events->addEventListener(&one, EVENT_KEY_CHANGED, callfunc_selector(Listener::onA));
    events->addEventListener(&two, EVENT_KEY_CHANGED, callfunc_selector(Listener::onA));
    events->dispachEvent(EVENT_GOLD_CHANGED);
    // The two key listeners stay out of the log, so three.b follows the meddler directly.
    EXPECT_EQ(calls, (std::vector<std::string>{"meddler", "three.b"}));
}

// A subscription holds its listener's registrations exactly as long as it
// lives: moved, it hands them over; cancelled or gone, nothing is left.
TEST_F(EventDispatcherTest, ASubscriptionRemovesItsRegistrationsWhenItGoes) {
    {
        // Starts with two registrations; the add below makes three.
        EventSubscription first(&one, {{EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA)},
                                       {EVENT_KEY_CHANGED, callfunc_selector(Listener::onB)}});
        first.add(EVENT_GOLD_CHANGED, callfunc_selector(Listener::onB));
        EXPECT_EQ(events->size(), before + 3);
        // The move passes on all three without registering anew. Only the two gold ones answer the
        // dispatch; onB under key does not.
        EventSubscription moved = std::move(first);
        EXPECT_FALSE(first.active());
        events->dispachEvent(EVENT_GOLD_CHANGED);
        EXPECT_EQ(calls, (std::vector<std::string>{"one.a", "one.b"}));

        EventSubscription other(&two, {{EVENT_GOLD_CHANGED, callfunc_selector(Listener::onA)}});
        // Three registrations of `one` go and the single one of `two` stays, hence before + 1. The
        // key dispatch below then finds nobody.
        moved = std::move(other);  // the old registrations of `moved` go
        EXPECT_EQ(events->size(), before + 1);
        calls.clear();
        events->dispachEvent(EVENT_GOLD_CHANGED);
        events->dispachEvent(EVENT_KEY_CHANGED);
        EXPECT_EQ(calls, (std::vector<std::string>{"two.a"}));
    }
    // Three subscription objects ended with the block, but only `moved` still held a registration.
    EXPECT_EQ(events->size(), before);

    EventSubscription cancelled(&three, {{EVENT_KEY_CHANGED, callfunc_selector(Listener::onA)}});
    // The object is still alive at the checks below, so the removal is due to cancel() and not to
    // the destructor.
    cancelled.cancel();
    calls.clear();
    events->dispachEvent(EVENT_KEY_CHANGED);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events->size(), before);
}

}  // namespace
