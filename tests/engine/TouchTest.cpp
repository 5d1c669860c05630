// Touch dispatch: priority order, claim and swallow, changes during a
// dispatch, several fingers, the bars of the letterbox, keys and samples.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

using namespace eng;

namespace {

// One recorded callback. The defaulted comparison lets a test check a whole sequence, order
// included, in a single expectation. Key events carry id 0, and accelerometer events carry the z
// value as an integer.
struct Event {
    std::string who;
    std::string phase;
    int id;
    bool operator==(const Event&) const = default;
};
// Lets a failed comparison print entries such as "first.began#0".
std::ostream& operator<<(std::ostream& o, const Event& e) { return o << e.who << "." << e.phase << "#" << e.id; }

// Writes each callback to a log it does not own, which must outlive it. The fixture's log does,
// because TearDown resets the director before the members are destroyed.
class Handler : public Layer {
public:
    // The result is autoreleased, so a caller has to add it to a parent or retain it before the
    // pool drains.
    static Handler* create(std::string name, std::vector<Event>* log, bool claims = true) {
        auto* h = new Handler();
        h->init();
        h->name = std::move(name);
        h->log = log;
        h->claims = claims;
        h->autorelease();
        return h;
    }
    bool touchBegan(Touch* t) override {
        // Recorded before the hook runs, so the entry exists even if the hook removes this
        // handler. The claim is read after the hook, so the object must still be alive then.
        log->push_back({name, "began", t->getID()});
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch* t) override { log->push_back({name, "moved", t->getID()}); }
    void touchEnded(Touch* t) override {
        log->push_back({name, "ended", t->getID()});
        lastEnd = t->getLocation();
        lastStart = t->getStartLocation();
        lastPrevious = t->getPreviousLocation();
    }
    void touchCancelled(Touch* t) override { log->push_back({name, "cancelled", t->getID()}); }
    void keyBackClicked() override { log->push_back({name, "back", 0}); }
    void keyMenuClicked() override { log->push_back({name, "menu", 0}); }
    void didAccelerate(const Acceleration& a) override { log->push_back({name, "accel", static_cast<int>(a.z)}); }

    std::string name;
    std::vector<Event>* log = nullptr;
    bool claims = true;
    std::function<void()> onBegan;
    Vec2 lastEnd, lastStart, lastPrevious;
};

class TouchTest : public enginetest::DirectorFixture {
protected:
    // Priority and swallowing are set before the handler joins the scene, so it arrives there
    // fully configured.
    Handler* add(const std::string& name, int priority, bool swallows, bool claims = true) {
        Handler* h = Handler::create(name, &log, claims);
        h->setTouchPriority(priority);
        h->setSwallowsTouches(swallows);
        h->setTouchEnabled(true);
        scene->addChild(h);
        return h;
    }
    std::vector<Event> log;
};

// Lower numbers go first, and at equal priority the order of adding decides, so "late0" precedes
// "swallower". A handler that did not claim gets no further phases of that touch, and "hidden"
// sees nothing because the touch was swallowed before its turn.
TEST_F(TouchTest, PriorityOrderClaimAndSwallow) {
    add("late0", 0, false);
    add("first", -10, false);
    add("ignores", -5, false, false);  // looks, does not claim
    add("swallower", 0, true);
    add("hidden", 5, false);
    director->touchDown(0, Vec2(100, 100));
    director->touchMove(0, Vec2(110, 100));
    director->touchUp(0, Vec2(120, 100));
    const std::vector<Event> expected = {
        {"first", "began", 0},  {"ignores", "began", 0}, {"late0", "began", 0}, {"swallower", "began", 0},
        {"first", "moved", 0},  {"late0", "moved", 0},   {"swallower", "moved", 0},
        {"first", "ended", 0},  {"late0", "ended", 0},   {"swallower", "ended", 0},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, RegistrationChangesDuringADispatchWaitForItsEnd) {
    Handler* a = add("a", 0, false);
    Handler* b = add("b", 1, false);
    Handler* c = nullptr;
    a->onBegan = [&] {
        // The hook runs again for the second touch, and without this guard it would create another
        // handler.
        if (c) return;
        b->setTouchEnabled(false);  // still reached by this touch
        c = Handler::create("c", &log);
        c->setTouchPriority(-1);
        c->setTouchEnabled(true);
        scene->addChild(c);  // not reached by this touch
    };
    director->touchDown(0, Vec2(10, 10));
    director->touchUp(0, Vec2(10, 10));
    director->touchDown(1, Vec2(20, 20));
    director->touchUp(1, Vec2(20, 20));
    const std::vector<Event> expected = {
        {"a", "began", 0}, {"b", "began", 0}, {"a", "ended", 0},  // b left after its began
        {"c", "began", 1}, {"a", "began", 1}, {"c", "ended", 1},  {"a", "ended", 1},
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, RemovingTheHandlerInsideItsOwnCallbackIsSafe) {
    // It swallows the touch, so "b" has no claim on touch 0. Once "a" is gone, the later touchUp
    // finds no receiver and logs nothing.
    Handler* a = add("a", 0, true);
    a->onBegan = [&] { a->removeFromParent(); };
    Handler* b = add("b", 1, false);
    (void)b;
    director->touchDown(0, Vec2(10, 10));
    frames(1);  // the pool lets go of a's last reference
    director->touchUp(0, Vec2(10, 10));
    director->touchDown(1, Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<Event>{{"a", "began", 0}, {"b", "began", 1}}));
}

TEST_F(TouchTest, TwoFingersKeepTheirOwnIdsAndLocations) {
    Handler* h = add("h", 0, false);
    director->touchDown(3, Vec2(100, 380));  // view pixels: y grows downwards
    director->touchDown(4, Vec2(700, 380));
    director->touchMove(3, Vec2(200, 380));
    director->touchMove(4, Vec2(600, 380));
    director->touchUp(4, Vec2(500, 380));
    // The frame matches the design size, so only y flips: 480 - 380 = 100. The previous location
    // is the last move, 600, and not the start, 700, even though the two fingers' moves were
    // interleaved.
    EXPECT_EQ(h->lastStart, Vec2(700, 100));
    EXPECT_EQ(h->lastPrevious, Vec2(600, 100));
    EXPECT_EQ(h->lastEnd, Vec2(500, 100));
    director->touchUp(3, Vec2(300, 380));
    EXPECT_EQ(h->lastStart, Vec2(100, 100));
    const std::vector<Event> expected = {{"h", "began", 3}, {"h", "began", 4}, {"h", "moved", 3},
                                         {"h", "moved", 4}, {"h", "ended", 4}, {"h", "ended", 3}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(director->activeTouchCount(), 0u);
}

TEST_F(TouchTest, TouchesStartingOnTheBarsAreDropped) {
    director->setFrameSize(1000, 480);  // 100-pixel bars left and right
    Handler* h = add("h", 0, false);
    // At x = 50 this lies on the left bar. Moving to 500, inside the picture, must not start the
    // touch late.
    director->touchDown(0, Vec2(50, 240));
    director->touchMove(0, Vec2(500, 240));
    director->touchUp(0, Vec2(500, 240));
    EXPECT_TRUE(log.empty());
    director->touchDown(1, Vec2(500, 240));
    director->touchUp(1, Vec2(950, 240));  // may end on a bar
    ASSERT_EQ(log.size(), 2u);
    // The left bar is subtracted: 500 - 100 = 400 and 950 - 100 = 850. The second is past the
    // design width of 800, so an end point is not clamped.
    EXPECT_EQ(h->lastStart, Vec2(400, 240));
    EXPECT_EQ(h->lastEnd, Vec2(850, 240));

    director->setFrameSize(1600, 960);  // twice the design size, no bars
    // The scale is 2, so x is 800 / 2 = 400 and y is (960 - 480) / 2 = 240. The reverse call maps
    // the bottom-left origin to the view's lowest row, 960.
    EXPECT_TRUE(director->convertToGL(Vec2(800, 480)).equals(Vec2(400, 240)));
    EXPECT_TRUE(director->convertToUI(Vec2(0, 0)).equals(Vec2(0, 960)));
}

TEST_F(TouchTest, KeysAndAccelerometerReachEnabledLayersOnStage) {
    Handler* a = Handler::create("a", &log);
    a->setKeypadEnabled(true);
    a->setAccelerometerEnabled(true);
    // This press is lost and not kept for later, which is why the log has one "back" from before
    // the keypad is switched off.
    director->keyPressed(KeypadKey::Back);  // a is not on stage yet
    scene->addChild(a);
    director->keyPressed(KeypadKey::Back);
    director->keyPressed(KeypadKey::Menu);
    director->accelerate(0.1, 0.2, 2.0);
    a->setKeypadEnabled(false);
    director->keyPressed(KeypadKey::Back);
    EXPECT_EQ(log, (std::vector<Event>{{"a", "back", 0}, {"a", "menu", 0}, {"a", "accel", 2}}));
}

}  // namespace
