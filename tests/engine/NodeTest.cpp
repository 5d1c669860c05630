// Placement, z order and tags, space conversions through rotated and scaled
// parents, bounding boxes, lifecycle order and opacity cascading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

using namespace eng;

namespace {

using NodeTest = enginetest::DirectorFixture;

// Builds small node trees and compares what the engine reports with positions, orders and colours
// worked out by hand. The fixture supplies a running scene, which is why a layer added to it gets
// its enter hooks at once, inside addChild. Recorder layers write their lifecycle calls as text
// into a vector that the test reaches through gEvents, so call order can be compared as a plain
// list. That pointer has to be set before a Recorder enters the scene and cleared before the
// vector goes away.
TEST_F(NodeTest, DefaultsOfAnchorsAndPlacement) {
    Node* n = Node::create();
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Layer* l = Layer::create();
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(l->getContentSize(), Size(800, 480));
    l->setPosition(10, 20);
    // A layer sits by its lower-left corner whatever its anchor.
    EXPECT_TRUE(l->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(10, 20)));
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
}

TEST_F(NodeTest, ChildrenSortByZAndKeepInsertionOrderWithinAZ) {
    Node* parent = Node::create();
    // Tags run from 100 in creation order, so a list of tags shows at once which node stands
    // where.
    std::vector<Node*> kids;
    const int zs[] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) {
        Node* c = Node::create();
        parent->addChild(c, zs[i], 100 + i);
        kids.push_back(c);
    }
    auto order = [&] {
        std::vector<int> tags;
        for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<int>{103, 101, 104, 100, 102}));
    parent->reorderChild(kids[1], 1);  // goes after the others of z 1
    EXPECT_EQ(order(), (std::vector<int>{103, 104, 100, 102, 101}));
    // Tag 103 had the lowest z, -1, and stood first; raising it to 5 must move it to the very end.
    kids[3]->setZOrder(5);
    EXPECT_EQ(order().back(), 103);
    EXPECT_EQ(parent->getChildByTag(102), kids[2]);
    parent->removeChildByTag(102);
    EXPECT_EQ(parent->getChildByTag(102), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 4u);

    Node* other = Node::create();
    other->addChild(kids[0]);  // already has a parent: refused
    EXPECT_EQ(kids[0]->getParent(), parent);
}

TEST_F(NodeTest, SpaceConversionsThroughRotatedScaledParents) {
    Node* outer = Node::create();
    outer->setPosition(100, 50);
    outer->setRotation(90);  // clockwise
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setScaleX(0.5f);
    inner->setScaleY(3);
    outer->addChild(inner);
    scene->addChild(outer);

    // (10, 0) in outer: turned clockwise to (0, -10), doubled, moved.
    EXPECT_TRUE(outer->convertToWorldSpace(Vec2(10, 0)).equals(Vec2(100, 30), 1e-3f));
    // The inner origin lies at (10, 0) in outer, so it must land on the same world point as the
    // line above.
    EXPECT_TRUE(inner->convertToWorldSpace(Vec2(0, 0)).equals(Vec2(100, 30), 1e-3f));
    // (4, 1) scales to (2, 3) and shifts to (12, 3) in outer; the clockwise turn gives (3, -12),
    // doubling (6, -24), and adding (100, 50) gives (106, 26).
    EXPECT_TRUE(inner->convertToWorldSpace(Vec2(4, 1)).equals(Vec2(106, 26), 1e-3f));
    const Vec2 probes[] = {{0, 0}, {123, -45}, {800, 480}};
    // There and back must return the starting point. The tolerance is wider here because rounding
    // adds up over both directions.
    for (Vec2 w : probes) {
        EXPECT_TRUE(inner->convertToWorldSpace(inner->convertToNodeSpace(w)).equals(w, 1e-2f));
    }

    Node* box = Node::create();
    box->setContentSize(Size(40, 20));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(200, 100);
    // The anchor is the centre, so the corner is (200 - 20, 100 - 10).
    EXPECT_EQ(box->boundingBox(), Rect(180, 90, 40, 20));
    EXPECT_TRUE(box->convertToNodeSpaceAR(Vec2(200, 100)).equals(Vec2(0, 0)));
    box->setRotation(90);
    Rect r = box->boundingBox();
    // The quarter turn about the centre swaps the sides to 20 by 40, so the corner is (200 - 10,
    // 100 - 20). Rotation leaves rounding errors, hence the tolerance.
    EXPECT_NEAR(r.getMinX(), 190, 1e-3);
    EXPECT_NEAR(r.getMinY(), 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
}

std::vector<std::string>* gEvents = nullptr;

class Recorder : public Layer {
public:
    static Recorder* create(const std::string& name) {
        auto* r = new Recorder();
        r->init();
        r->name_ = name;
        r->autorelease();
        return r;
    }
    ~Recorder() override {
        if (gEvents) gEvents->push_back(name_ + " destroyed");
    }
    // The base call passes the event to the children, so logging after it puts the child's line
    // before the parent's. The other hooks follow the same pattern.
    void onEnter() override {
        Layer::onEnter();
        gEvents->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        gEvents->push_back(name_ + " entered");
    }
    void onExit() override {
        Layer::onExit();
        gEvents->push_back(name_ + " exit");
    }
    void cleanup() override {
        Layer::cleanup();
        gEvents->push_back(name_ + " cleanup");
    }

private:
    std::string name_;
};

TEST_F(NodeTest, LifecycleHooksReachChildrenFirst) {
    std::vector<std::string> events;
    gEvents = &events;
    Recorder* parent = Recorder::create("parent");
    parent->addChild(Recorder::create("child"));
    scene->addChild(parent);
    EXPECT_EQ(events, (std::vector<std::string>{"child enter", "parent enter", "child entered", "parent entered"}));
    events.clear();
    parent->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"child exit", "parent exit", "child cleanup", "parent cleanup"}));
    events.clear();
    // The parent's line comes first in either release order: its destructor body runs before the
    // base class lets go of the child.
    AutoreleasePool::current().drain();  // the last references were the create() ones
    EXPECT_EQ(events, (std::vector<std::string>{"parent destroyed", "child destroyed"}));
    gEvents = nullptr;
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Without cascading the child shows its own 128, whatever the parent has.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, cut to 64. Switching cascading on must reach children that are
    // already attached.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

}  // namespace
