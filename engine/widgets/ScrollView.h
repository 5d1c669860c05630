#pragma once
// A view rectangle onto a larger container node. One finger drags the
// container (in the directions allowed), two fingers pinch-zoom it about the
// pinch centre between a minimum and a maximum scale. After a drag the
// container keeps sliding, its speed multiplied by 0.95 each frame, until
// both components of the speed are at most 1 point; then it springs back
// inside its bounds. The bounds come from the container's content size
// (a virtual getter, so containers may compute it) times its scale.
//
// Touches: priority 0, not swallowed; only touches that start inside the
// view rectangle while the view and its ancestors are visible. The container
// follows the finger from the first point; the touch counts as moved (a
// drag, not a tap) only once the finger has gone more than the tap slop
// from where it went down, or a second finger came. The content
// is clipped to the view rectangle, following the view's own placement.
//
// The delegate hears of every move of the container through the view
// (setContentOffset, drags, sliding, springing back) and of every zoom.
// Moving the container directly (container->setPosition) tells no one.

#include <vector>

#include "engine/core/Layer.h"
#include "engine/widgets/TapOrDrag.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kStopSpeed = 1.0f;
    static constexpr float kBounceDuration = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The container's content size (what the view scrolls over).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }

    // The container's position. Animated moves take kBounceDuration.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    // Zooms about the centre of the view.
    void setZoomScale(float scale);
    // Zooms about a point in world (design) space, as a pinch centred there
    // would: clamped to the scale range, the delegate hears of the zoom and
    // of the move that keeps the point where it is.
    void zoomAt(float scale, Vec2 worldPoint) { zoomAbout(scale, worldPoint); }
    float getZoomScale() const;

    bool isDragging() const { return dragging_; }
    // The touch held now has become a drag (see the top).
    bool isTouchMoved() const { return tapRule_.isDragging() || pinched_; }
    static constexpr float kTapSlop = 10;
    void setTapSlop(float slop) { tapRule_.setSlop(slop); }
    bool isDecelerating() const { return decelerating_; }
    Vec2 getScrollSpeed() const { return scrollDistance_; }
    bool isNodeVisible(Node* node) const;

    void registerWithTouchDispatcher() override;
    // Turning touches off, or leaving the stage, forgets the fingers held now.
    void setTouchEnabled(bool enabled) override;
    void onExit() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    // Called on every move of the container through the view; the table view
    // lays out its cells here before the delegate hears of it.
    virtual void didScroll();
    void relocateContainer(bool animated);
    // Whether lifting `touch` now ends a tap.
    bool endsInTap(const Touch* touch) const { return !pinched_ && tapRule_.wouldTap(touch); }

private:
    void zoomAbout(float scale, Vec2 worldCentre);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    bool touchInView(const Touch* touch) const;
    void removeTouch(Touch* touch);
    void forgetTouches();

    Node* container_ = nullptr;  // a child
    ScrollViewDelegate* delegate_ = nullptr;
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    float minScale_ = 1, maxScale_ = 1;
    std::vector<Touch*> touches_;  // not retained: the dispatcher holds them during the touch
    Vec2 touchPoint_;              // node space (one finger) or world pinch centre (two)
    float touchLength_ = 0;
    Vec2 scrollDistance_;
    bool dragging_ = false;
    bool touchMoved_ = false;  // the container followed the finger
    TapOrDrag tapRule_{kTapSlop, TapOrDrag::Measure::EitherAxis};
    bool pinched_ = false;  // a second finger came during this touch
    bool decelerating_ = false;
    bool animating_ = false;
};

}  // namespace eng
