// Reference-counted containers, the string object, the notification centre
// and the wall clock.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"

using namespace eng;

namespace {

// Counts its own destruction so tests can see who holds references.
class Probe : public Ref {
public:
    // The counter is borrowed and the destructor writes through it, so it must outlive each Probe.
    // The test declares deaths before the pool for that reason: locals are destroyed in reverse
    // order.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(ArrayTest, HoldsReferencesConcatenatesAndPicksRandomMembers) {
    int deaths = 0;
    AutoreleasePool pool;
    Array* a = Array::create();
    auto* p1 = new Probe(&deaths);
    auto* p2 = new Probe(&deaths);
    a->addObject(p1);
    a->addObject(p2);
    // Gives up the references that came with new. From here the raw pointers p1 and p2 stay usable
    // only while an array still holds the probes.
    p1->release();
    p2->release();
    EXPECT_EQ(deaths, 0);  // the array keeps them

    Array* b = Array::createWithArray(a);
    // The source grows while it is being read, so only the members present at the start may be
    // copied: [p1, p2] becomes [p1, p2, p1, p2], which puts p1 at index 2 again.
    b->addObjectsFromArray(b);  // concatenating with itself doubles it
    EXPECT_EQ(b->count(), 4u);
    EXPECT_EQ(b->objectAtIndex(2), p1);
    EXPECT_EQ(b->objectAtIndex(99), nullptr);

    std::set<Ref*> seen;
    for (int i = 0; i < 200; ++i) seen.insert(a->randomObject());
    EXPECT_EQ(seen, (std::set<Ref*>{p1, p2}));
    EXPECT_EQ(Array::create()->randomObject(), nullptr);

    // b holds p1 twice, so it is emptied first. Only then does removing p1 from a drop the last
    // reference and bring deaths to 1.
    b->removeAllObjects();
    a->removeObject(p1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a->indexOfObject(p2), 0u);
    pool.drain();
    EXPECT_EQ(deaths, 2);  // the arrays went with the pool and released p2
}

TEST(DictionaryTest, KeepsInsertionOrderAndReplacesInPlace) {
    AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->setObject(StringObject::create("1"), "zeta");
    d->setObject(StringObject::create("2"), "alpha");
    d->setObject(StringObject::create("3"), 7);
    // Setting a key that exists swaps the value but keeps its slot, so "alpha" stays between
    // "zeta" and "7".
    d->setObject(StringObject::create("22"), "alpha");
    std::vector<std::string> keys;
    for (Ref* k : *d->allKeys()) keys.push_back(static_cast<StringObject*>(k)->getString());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "7"}));
    EXPECT_EQ(d->valueForKey("alpha"), "22");
    d->removeObjectForKey("zeta");
    EXPECT_EQ(d->objectForKey("zeta"), nullptr);
    EXPECT_EQ(d->entries().front().first, "alpha");
    // Integer keys are stored as their decimal text, so 7 and "7" reach the same entry.
    EXPECT_EQ(d->valueForKey(std::to_string(7)), "3");
}

class Observer : public Ref {
public:
    // Logs first and changes the registrations afterwards, while the post that called it is still
    // running. A payload must be a StringObject, because the cast is unchecked; null is logged as
    // "-".
    void onPost(Ref* payload) {
        log->push_back(name + ":" + (payload ? static_cast<StringObject*>(payload)->getString() : "-"));
        if (removeOther) NotificationCenter::getInstance().removeObserver(removeOther, "EVT");
        if (addLate) NotificationCenter::getInstance().addObserver(addLate, callfuncO_selector(Observer::onPost), "EVT");
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    Observer* removeOther = nullptr;
    Observer* addLate = nullptr;
};

TEST(NotificationCenterTest, PostReachesASnapshotInRegistrationOrder) {
    AutoreleasePool pool;
    auto& nc = NotificationCenter::getInstance();
    std::vector<std::string> log;
    // These live on the stack while the centre outlives the test, so they must all be unregistered
    // before the function returns.
    Observer a, b, c, late;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    late.name = "late";
    for (Observer* o : {&a, &b, &c, &late}) o->log = &log;
    a.removeOther = &b;    // b is removed during the post: skipped
    a.addLate = &late;     // late joins during the post: not called this time
    nc.addObserver(&a, callfuncO_selector(Observer::onPost), "EVT");
    nc.addObserver(&b, callfuncO_selector(Observer::onPost), "EVT");
    nc.addObserver(&c, callfuncO_selector(Observer::onPost), "EVT");
    nc.addObserver(&c, callfuncO_selector(Observer::onPost), "EVT");  // duplicate ignored
    nc.addObserver(&c, callfuncO_selector(Observer::onPost), "OTHER");

    nc.postNotification("EVT", StringObject::create("true"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:true", "c:true"}));

    log.clear();
    a.removeOther = nullptr;
    a.addLate = nullptr;
    nc.postNotification("EVT");
    EXPECT_EQ(log, (std::vector<std::string>{"a:-", "c:-", "late:-"}));

    // The result counts registrations, not observers: c had one for "EVT" and one for "OTHER", and
    // the ignored duplicate adds nothing.
    EXPECT_EQ(nc.removeAllObservers(&c), 2);
    nc.removeAllObservers(&a);
    nc.removeAllObservers(&late);
    EXPECT_EQ(nc.observerCount(), 0u);
}

TEST(ClockTest, PinnedClockMovesOnlyWhenTold) {
    Clock::pin(1'700'000'000.5);
    // The fraction is dropped, not rounded up.
    EXPECT_EQ(Clock::seconds(), 1'700'000'000);
    Clock::advance(3600);
    EXPECT_DOUBLE_EQ(Clock::now(), 1'700'003'600.5);
    // The pin is shared static state and would carry over into later tests if it stayed.
    Clock::release();
    EXPECT_FALSE(Clock::isPinned());
    EXPECT_GT(Clock::seconds(), 1'600'000'000);
}

}  // namespace
