// Call-back actions built with member selectors land on the object they were
// made for, with the node running them, their data and their object, for
// targets of every shape the game's screens take: a plain node, a layer
// (itself a node with input interfaces) and a layer with interfaces of its
// own after it. Plain and virtual members both.
//
// The sanitizer build aborts on any undefined-behaviour report, so a call
// through a bad object pointer (or one the checker takes for bad) fails here.

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {

// Interfaces with state of their own, as the screens' data sources and
// delegates are.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void heard() {}
    int heardCount = 0;
};

class Watcher {
public:
    virtual ~Watcher() = default;
    virtual void watched() {}
    double lastSeen = 0;
};

class LayerWithInterfaces : public Layer, public Listener, public Watcher {};

struct Call {
    const void* self = nullptr;
    Node* node = nullptr;
    void* data = nullptr;
    Ref* object = nullptr;
    bool operator==(const Call&) const = default;
};

template <typename Shape>
class Target : public Shape {
public:
    static Target* create() {
        auto* target = new Target();
        target->init();
        target->autorelease();
        return target;
    }

    void nodeCall(Node* node) { calls.push_back({this, node, nullptr, nullptr}); }
    virtual void virtualNodeCall(Node* node) { calls.push_back({this, node, nullptr, nullptr}); }
    void dataCall(Node* node, void* data) { calls.push_back({this, node, data, nullptr}); }
    void objectCall(Ref* object) { calls.push_back({this, nullptr, nullptr, object}); }
    virtual void virtualObjectCall(Ref* object) { calls.push_back({this, nullptr, nullptr, object}); }

    std::vector<Call> calls;
};

template <typename Shape>
class MemberSelectorTest : public enginetest::DirectorFixture {
protected:
    using T = Target<Shape>;

    void SetUp() override {
        DirectorFixture::SetUp();
        target.reset(T::create());
        runner = Node::create();
        scene->addChild(runner);
    }

    // Runs the first call-back alone and the others in a sequence that
    // reaches them after a delay (the way the story page calls back once its
    // tiles have faded), then plays the actions out.
    void play(FiniteTimeAction* alone, std::vector<FiniteTimeAction*> later) {
        runner->runAction(alone);
        later.insert(later.begin(), DelayTime::create(0.05f));
        later.push_back(DelayTime::create(0.05f));
        runner->runAction(Sequence::create(later));
        frames(12);
        EXPECT_EQ(runner->numberOfRunningActions(), 0u);
    }

    Call heard(Node* node, void* data, Ref* object) const { return {target.get(), node, data, object}; }

    RefPtr<T> target;
    Node* runner = nullptr;
};

using Shapes = ::testing::Types<Node, Layer, LayerWithInterfaces>;
TYPED_TEST_SUITE(MemberSelectorTest, Shapes);

TYPED_TEST(MemberSelectorTest, NodeCallbacksGetTheRunningNode) {
    using T = typename TestFixture::T;
    T* target = this->target.get();
    this->play(CallFuncN::create(target, callfuncN_selector(T::nodeCall)),
               {CallFuncN::create(target, callfuncN_selector(T::virtualNodeCall)),
                CallFuncN::create(target, callfuncN_selector(T::nodeCall))});
    Call expected = this->heard(this->runner, nullptr, nullptr);
    EXPECT_EQ(target->calls, (std::vector<Call>{expected, expected, expected}));
}

TYPED_TEST(MemberSelectorTest, DataCallbacksGetTheRunningNodeAndTheData) {
    using T = typename TestFixture::T;
    T* target = this->target.get();
    int first = 0, second = 0;
    this->play(CallFuncND::create(target, callfuncND_selector(T::dataCall), &first),
               {CallFuncND::create(target, callfuncND_selector(T::dataCall), &second)});
    EXPECT_EQ(target->calls, (std::vector<Call>{this->heard(this->runner, &first, nullptr),
                                                this->heard(this->runner, &second, nullptr)}));
}

TYPED_TEST(MemberSelectorTest, ObjectCallbacksGetTheirObject) {
    using T = typename TestFixture::T;
    T* target = this->target.get();
    RefPtr<Node> first(Node::create()), second(Node::create());
    this->play(CallFuncO::create(target, callfuncO_selector(T::objectCall), first.get()),
               {CallFuncO::create(target, callfuncO_selector(T::virtualObjectCall), second.get()),
                CallFuncO::create(target, callfuncO_selector(T::objectCall), first.get())});
    EXPECT_EQ(target->calls, (std::vector<Call>{this->heard(nullptr, nullptr, first.get()),
                                                this->heard(nullptr, nullptr, second.get()),
                                                this->heard(nullptr, nullptr, first.get())}));
}

}  // namespace
