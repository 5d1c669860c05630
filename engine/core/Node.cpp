/*
 * Builds the scene tree: placement, ordered children, entering and leaving the stage, timers,
 * actions and drawing. A parent holds one reference to each child, while parent_ is a plain back
 * pointer cleared when the child is detached or the parent dies. Adding a child to a running node
 * makes it enter at once, and removing it makes it exit, with pausing and resuming of its timers
 * and actions tied to those hooks. visit() then walks the tree, combining each node's cached local
 * transform with its parent's.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace eng {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    // Counts from 1, so 0 is not handed out.
    return ++serial;
}

// Holds references to a snapshot of the children so that hooks may add or
// remove children while the walk goes on.
class ChildSnapshot {
public:
    // Each child is retained because a hook may remove a sibling and drop its last other reference
    // before the walk reaches it.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
}  // namespace

Node* Node::create() {
    return eng::createChecked<Node>();
}

Node::Node() : serial_(nextSerial()) {}

// A child retained elsewhere outlives this node, so its parent_ is cleared before the release. No
// exit or cleanup hooks run here.
Node::~Node() {
    if (userObject_) userObject_->release();
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// ---- placement --------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // nodeToParentTransform() caches its result, so any setter whose value feeds it must mark it
    // dirty.
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return Vec2(anchor_.x * size.width, anchor_.y * size.height);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    if (parent_) {
        // The parent's list is sorted by z, so the value cannot simply be changed while the node
        // is in it.
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released, so that setting the same object again cannot
    // destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// ---- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : INVALID_TAG); }

// The other overloads end here, filling in the child's present z and tag. A null child, one that
// already has a parent, or the node itself is refused.
void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("node: addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        log("node: addChild of a node that already has a parent ignored");
        return;
    }
    if (child == this) return;
    child->tag_ = tag;
    child->retain();
    insertChild(child, z);
    // Set before the enter hooks, which may look up the tree.
    child->parent_ = this;
    // If this node is off stage, the child enters later, with the walk in onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    // Finds the first child with a larger z, so equal values keep the order of adding: a new 0
    // among 0, 0, 1 goes third and draws over the earlier zeros.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->z_; });
    children_.insert(it, child);
}

// Looks at direct children only. If several share the tag, the first in drawing order is returned,
// without an added reference.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t /*index*/, bool cleanup) {
    // Exit hooks run only for a child that has entered, and while parent_ is still set, so they
    // can reach the parent.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay paused by onExit() and resume if the child enters
    // again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The exit hooks may have moved things around: find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The release is paired with the erase, as the list's entry owns the reference.
    if (it != children_.end()) {
        children_.erase(it);
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

// Works from the back, so erasing shifts no other child. Emptiness is tested afresh each time, so
// a child added by an exit hook is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // The list's reference moves with the child, so nothing is retained or released. Even with an
    // unchanged z the child lands last among its equals, which brings it to the front of them.
    insertChild(child, z);
}

// Drops the actions and timers of the whole subtree, not just of this node.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) child->cleanup();
}

// ---- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        // An earlier hook may have removed this child or already made it enter, so both are
        // checked again.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    // Set after the children have entered, so they start before their parent counts as running.
    running_ = true;
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot.nodes()) {
        // Children leave before this node pauses and stops running, the reverse of a half-entered
        // state: a running parent outlasts its running children.
        if (child->parent_ == this && child->running_) child->onExit();
    }
    pauseSchedulerAndActions();
    running_ = false;
}

// ---- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("node: runAction with a null action ignored");
        return nullptr;
    }
    // Off stage the action is added paused; resumeSchedulerAndActions() starts it when the node
    // enters.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(this);
}

// ---- timers -----------------------------------------------------------------

void Node::schedule(SEL_Schedule selector) { schedule(selector, 0); }

void Node::schedule(SEL_Schedule selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0);
}

// The other schedule() forms end here. Like actions, a timer set before the node is on stage
// starts paused.
void Node::schedule(SEL_Schedule selector, float interval, unsigned repeat, float delay) {
    if (!selector) return;
    Director::getInstance()->getScheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

// An interval and a repeat of 0 leave the delay as the only wait.
void Node::scheduleOnce(SEL_Schedule selector, float delay) { schedule(selector, 0, 0, delay); }

void Node::unschedule(SEL_Schedule selector) { Director::getInstance()->getScheduler()->unschedule(selector, this); }

void Node::unscheduleAllSelectors() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(SEL_Schedule selector) const {
    return Director::getInstance()->getScheduler()->isScheduled(selector, this);
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, schedule_selector(Node::update), priority,
                                                            !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// ---- spaces -----------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    if (ignoreAnchor_) {
        // Adding the anchor here cancels the shift below at scale 1 without rotation. For size 100
        // by 50, a centre anchor and position (200, 100), the corner lands at (200, 100); at scale
        // 2 it lands at (150, 75), so the node grows about its centre.
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees: a negative angle in the usual counter-clockwise sense.
    float radians = -rotation_ * 3.14159265358979323846f / 180.0f;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // At 90 degrees c is 0 and s is -1, so the node's x axis points down: clockwise with y up.
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
    if (anchor.x != 0 || anchor.y != 0) {
        // Moves the origin so that the anchor, not the corner, lands on the position: without the
        // ignore flag, size 100 by 50 with a centre anchor at (200, 100) puts the corner at (150,
        // 75).
        t.tx += t.a * -anchor.x + t.c * -anchor.y;
        t.ty += t.b * -anchor.x + t.d * -anchor.y;
    }
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied first. Only the local
    // steps are cached; the walk to the root is repeated on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the corner: with size 100 by 50 and a centre anchor,
    // node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// The upright box in the parent's space around this node's own content size; children that reach
// beyond it are not counted.
Rect Node::boundingBox() const {
    const Size& size = getContentSize();
    return nodeToParentTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

// ---- colour -----------------------------------------------------------------

void Node::setColor(const Color3B& color) { color_ = color; }

void Node::setOpacity(std::uint8_t opacity) { opacity_ = opacity; }

std::uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Stops at the first ancestor that does not cascade, so those above it have no effect either.
    // Multiplying before dividing keeps precision: 128 under a parent at 128 gives 16384 / 255 =
    // 64.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // The same walk as for opacity, channel by channel, but steered by the separate colour cascade
    // flag.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// ---- drawing ----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, as the children are visited from here.
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    std::size_t i = 0;
    // The list is sorted by z, so one index splits it: with children at -1, 0 and 2, the -1 child
    // draws first, then this node, then 0 and 2 on top.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
