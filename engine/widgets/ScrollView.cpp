/*
 * Moves, zooms and clips a container node behind a fixed view rectangle. Touches drive either a
 * one-finger drag or a two-finger pinch, and both shift the container through setContentOffset,
 * which places it and calls didScroll. When a dragging finger lifts, its last step becomes the
 * speed of a scheduled slide, and relocateContainer then brings the container back inside its
 * bounds. The container's own position is the scroll offset, and the bounds are worked out afresh
 * from its size and scale.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

namespace {
// Tags the animated move so that a new one can stop it first; otherwise two moves would pull the
// container towards different targets.
constexpr int kAnimatedScrollTag = 0x5C01;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2(0, 0));
    }
    setViewSize(viewSize);
    setContainer(container);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    // With both limits at 1, zoomAbout clamps every pinch back to scale 1 until a wider range is
    // set.
    minScale_ = maxScale_ = 1;
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so a container can be replaced but not taken away.
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor in the bottom-left corner, the position is that corner's offset in the view,
    // which minContainerOffset and maxContainerOffset rely on.
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    setViewSize(viewSize_);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Calls the base setter by name because this class's setContentSize resizes the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) {
        container_->setContentSize(size);
        // Smaller content can leave the old offset out of bounds, so it is corrected at once,
        // without animation.
        relocateContainer(false);
    }
}

const Size& ScrollView::getContentSize() const {
    // Static because the method returns a reference, which must outlive the call.
    static const Size none;
    return container_ ? container_->getContentSize() : none;
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

// Content 500 wide in a view 200 wide gives -300, so x runs from -300 to 0. When the content is
// smaller than the view the minimum exceeds the maximum, and the clamps, written max(lo, min(hi,
// v)), settle on the minimum: height 100 in a view of 200 gives y = 100, against the top.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& size = container_->getContentSize();
    return Vec2(viewSize_.width - size.width * container_->getScaleX(),
                viewSize_.height - size.height * container_->getScaleY());
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!container_) return;
    // A bounceable view takes the offset as given, which lets a drag pull past the bounds; the
    // lift or the end of the slide corrects it later.
    if (!bounceable_) {
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        offset.x = std::max(lo.x, std::min(hi.x, offset.x));
        offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    }
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!container_) return;
    container_->stopActionByTag(kAnimatedScrollTag);
    Action* move = Sequence::create(MoveTo::create(seconds, offset),
                                    CallFuncN::create(this, callfuncN_selector(ScrollView::stoppedAnimatedScroll)));
    move->setTag(kAnimatedScrollTag);
    container_->runAction(move);
    animating_ = true;
    // The action moves the container directly, so this per-frame callback is what tells didScroll
    // about the steps in between.
    schedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
        animating_ = false;
        return;
    }
    didScroll();
}

// Runs as the last step of the move's sequence and reports the final position once more after the
// per-frame reports stop.
void ScrollView::stoppedAnimatedScroll(Node*) {
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
    animating_ = false;
    didScroll();
}

// Clamps only the axes the direction allows, and does nothing when the container is already in
// bounds, so no scroll is reported then.
void ScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    Vec2 old = container_->getPosition();
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 target = old;
    if (direction_ == ScrollViewDirection::Both || direction_ == ScrollViewDirection::Horizontal)
        target.x = std::max(lo.x, std::min(hi.x, old.x));
    if (direction_ == ScrollViewDirection::Both || direction_ == ScrollViewDirection::Vertical)
        target.y = std::max(lo.y, std::min(hi.y, old.y));
    if (target.x != old.x || target.y != old.y) setContentOffset(target, animated);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1.0f; }

void ScrollView::setZoomScale(float scale) {
    zoomAbout(scale, convertToWorldSpace(Vec2(viewSize_.width / 2, viewSize_.height / 2)));
}

void ScrollView::zoomAbout(float scale, Vec2 worldCentre) {
    if (!container_) return;
    scale = std::max(minScale_, std::min(maxScale_, scale));
    if (container_->getScale() == scale) return;
    // Remembers which container point lies under the centre before scaling. With the container at
    // 0 and the centre at 100, going from scale 1 to 2 sends that point to 200; the drift is -100,
    // and the offset -100 puts it back at 100.
    Vec2 oldCentre = container_->convertToNodeSpace(worldCentre);
    container_->setScale(scale);
    Vec2 newCentre = container_->convertToWorldSpace(oldCentre);
    // The centre stays under the fingers: move by the drift, measured in the view's space.
    Vec2 drift = convertToNodeSpace(worldCentre) - convertToNodeSpace(newCentre);
    // The delegate hears of the zoom before the correcting move, so the offset it reads here is
    // still the old one.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->getPosition() + drift);
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node || !container_) return false;
    Rect view(convertToWorldSpace(Vec2()), viewSize_);
    // The bounding box is in the parent's space, so the parent's transform takes it to world
    // space.
    Rect box = node->getParent() ? node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox())
                                 : node->boundingBox();
    return view.intersectsRect(box);
}

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void ScrollView::forgetTouches() {
    // The dispatcher stops telling us about these fingers; keeping them would
    // leave stale pointers behind.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    touchLength_ = 0;
    tapRule_.reset();
    pinched_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (!enabled) forgetTouches();
    Layer::setTouchEnabled(enabled);
}

void ScrollView::onExit() {
    forgetTouches();
    Layer::onExit();
}

bool ScrollView::touchInView(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!isVisible() || !container_) return false;
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    // At most two fingers are followed, and a second is refused once the first has become a drag.
    // After a pinch loses one finger, pinched_ stays set until touches_ is empty, so no
    // replacement can join.
    if (touches_.size() >= 2 || isTouchMoved() || !touchInView(touch)) return false;
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertToNodeSpace(touch->getLocation());
        touchMoved_ = false;
        pinched_ = false;
        tapRule_.reset();
        tapRule_.begin(touch);
        dragging_ = true;
        // A new first finger catches a sliding container: the old speed is dropped and the slide
        // unscheduled.
        scrollDistance_ = Vec2();
        touchLength_ = 0;
        decelerating_ = false;
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
    } else {
        Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
        touchPoint_ = (a + b) * 0.5f;
        touchLength_ = container_->convertToNodeSpace(a).distance(container_->convertToNodeSpace(b));
        // Turns dragging off for the rest of this touch, so the finger left after a pinch does not
        // scroll.
        dragging_ = false;
        pinched_ = true;
    }
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!isVisible() || std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    tapRule_.move(touch);
    if (touches_.size() == 1 && dragging_) {
        Vec2 newPoint = convertToNodeSpace(touch->getLocation());
        Vec2 move = newPoint - touchPoint_;
        touchMoved_ = true;
        // Updated before the bounds test, so a finger that leaves the view and returns does not
        // make the container jump by the distance covered outside.
        touchPoint_ = newPoint;
        if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(newPoint)) return;
        switch (direction_) {
        case ScrollViewDirection::Vertical: move = Vec2(0, move.y); break;
        case ScrollViewDirection::Horizontal: move = Vec2(move.x, 0); break;
        case ScrollViewDirection::None: move = Vec2(); break;
        case ScrollViewDirection::Both: break;
        }
        scrollDistance_ = move;
        setContentOffset(container_->getPosition() + move);
    } else if (touches_.size() == 2 && !dragging_) {
        Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
        float length = container_->convertToNodeSpace(a).distance(container_->convertToNodeSpace(b));
        // Lengths are in container space, so they shrink as the scale grows, and the starting
        // length can stay the divisor. Fingers going from 100 to 150 apart at scale 1 give 1.5; at
        // that scale they measure 100 again, and the result stays 1.5. The test avoids dividing by
        // zero when both fingers began on one point.
        if (touchLength_ > 0) zoomAbout(getZoomScale() * length / touchLength_, touchPoint_);
    }
}

void ScrollView::removeTouch(Touch* touch) {
    touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        pinched_ = false;
    }
}

void ScrollView::touchEnded(Touch* touch) {
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    // The finger is still in touches_, so a size of 1 means the last one is lifting. removeTouch
    // below clears dragging_, which would otherwise cancel the slide on its first tick.
    if (touches_.size() == 1 && touchMoved_) {
        decelerating_ = true;
        schedule(schedule_selector(ScrollView::deaccelerateScrolling));
    } else if (touches_.size() == 1) {
        relocateContainer(true);
    }
    tapRule_.end(touch);
    removeTouch(touch);
}

void ScrollView::touchCancelled(Touch* touch) {
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    if (tapRule_.follows(touch)) tapRule_.reset();
    removeTouch(touch);
    relocateContainer(true);
}

void ScrollView::deaccelerateScrolling(float) {
    if (dragging_ || !container_) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        decelerating_ = false;
        return;
    }
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // While bouncing the container may go a fifth of the view past its bounds.
    Vec2 inset = bounceable_ ? Vec2(viewSize_.width * 0.2f, viewSize_.height * 0.2f) : Vec2();
    Vec2 pos = container_->getPosition() + scrollDistance_;
    pos.x = std::max(lo.x - inset.x, std::min(hi.x + inset.x, pos.x));
    pos.y = std::max(lo.y - inset.y, std::min(hi.y + inset.y, pos.y));
    // A last step of 20 points slides 20, then 19, then 18.05, and falls below the stop speed
    // after 59 ticks.
    scrollDistance_ = scrollDistance_ * kDeceleration;
    setContentOffset(pos);
    bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
    bool pastInsets = pos.x <= lo.x - inset.x || pos.x >= hi.x + inset.x || pos.y <= lo.y - inset.y ||
                      pos.y >= hi.y + inset.y;
    bool pinned = direction_ == ScrollViewDirection::None;
    // Without bouncing the inset is zero, so an axis resting on its bound would count as past it
    // and end the slide on the other axis; hence the bounceable_ condition.
    if (slow || (bounceable_ && pastInsets && !(lo.x == hi.x && lo.y == hi.y)) || pinned) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        decelerating_ = false;
        relocateContainer(true);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Needed only for the clip: Layer::visit gets the parent's transform. Hidden views return
    // before pushClip, which keeps pushes and pops paired.
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    renderer.pushClip(Rect(0, 0, viewSize_.width, viewSize_.height), toWorld);
    Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace eng
