#pragma once
// The scene graph's element: placement, children in z order, lifecycle,
// actions and timers, colour and opacity, and drawing.
//
// Placement: position is where the anchor point sits in the parent. The
// anchor defaults to (0,0) for plain nodes; sprites and labels use
// (0.5,0.5). Layers and scenes are placed by their lower-left corner
// (ignoreAnchorPointForPosition). Rotation is in degrees, clockwise.
//
// Children are kept sorted by z; equal z keeps the order of adding (a child
// moved with reorderChild goes after the others of its new z).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();  // autoreleased
    Node();
    ~Node() override;
    virtual bool init();

    // ---- placement ------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return scaleX_; }  // the x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);  // clockwise
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // ---- identity -------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return z_; }
    // Moves the node among its siblings (through the parent when it has one).
    void setZOrder(int z);
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object);  // retained

    // ---- children -------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    Node* getChildByTag(int tag) const;  // the first with that tag
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int z);
    // Stops this node's and its descendants' actions and timers.
    virtual void cleanup();

    // ---- lifecycle ------------------------------------------------------
    // Children get each hook before the node itself. A node on stage runs
    // its actions and timers; one off stage keeps them waiting.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // ---- actions --------------------------------------------------------
    Action* runAction(Action* action);  // returns the action
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // ---- timers ---------------------------------------------------------
    void schedule(SEL_Schedule selector);  // every frame
    void schedule(SEL_Schedule selector, float interval);
    // Called repeat + 1 times (REPEAT_FOREVER for no end), the first after
    // `delay`, then every `interval`.
    void schedule(SEL_Schedule selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_Schedule selector, float delay);
    void unschedule(SEL_Schedule selector);
    void unscheduleAllSelectors();
    bool isScheduled(SEL_Schedule selector) const;
    // Calls update(dt) every frame, before the interval timers.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Per-node pause: actions and timers of this node (not its children).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- spaces ---------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- colour ---------------------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    // Own value times the parent's displayed value when the parent cascades.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- drawing --------------------------------------------------------
    // Draws children with negative z, then the node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node itself; `toWorld` maps node space to design space.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);

    // Unique per node, increasing with creation (stable ordering in lists).
    std::uint64_t getSerial() const { return serial_; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

private:
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = INVALID_TAG;
    int z_ = 0;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Color3B color_;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::uint64_t serial_;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace eng
