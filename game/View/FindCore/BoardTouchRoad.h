#pragma once
// The road of a finger on a round's board, for every screen that plays on
// it (the round and the battle): at touch-down it picks the picture under
// the finger (the first visible one, in the board's hit-test order, whose
// turned rectangle holds the touch) and presses it; it tells a tap from a
// drag by the screen's slop; it drags the board, and the effects layer over
// it, by the finger's sideways movement times a drag factor, as far as the
// board's edge labels; when the finger lifts it lets the picture go, snaps
// the board back inside and tells its owner what the touch was.
//
// Only the finger that started the touch counts; other fingers are refused
// until it lifts. Touches turned off under a held finger must be followed by
// `reset()`, or the held picture would stay pressed.

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"
#include "engine/widgets/TapOrDrag.h"

class FindThingsNode;
class FindThingsWorld;

namespace eng {
class Node;
class Touch;
}  // namespace eng

// What the owner of the road hears about a touch.
class BoardTouchListener {
public:
    virtual ~BoardTouchListener() = default;
    // True when the picture at this point (world space) cannot be seen, so
    // a touch there picks nothing (it may still drag the board).
    virtual bool boardPointHidden(const eng::Vec2& worldPoint) const {
        (void)worldPoint;
        return false;
    }
    // The finger moved beyond the slop: from now on the touch is a drag.
    virtual void boardDragStarted() {}
    // The followed finger lifted (or its touch was taken away); called
    // before a tap is reported.
    virtual void boardTouchLifted() {}
    // The finger lifted on this picture without dragging. The picture is
    // held for the call and still pressed.
    virtual void boardTapped(FindThingsNode* picture) = 0;
    // The touch is over and the board is on its way back inside.
    virtual void boardTouchEnded() {}
};

class BoardTouchRoad {
public:
    // The slop is how far the finger may move sideways and still tap.
    BoardTouchRoad(float slop, BoardTouchListener& listener);
    ~BoardTouchRoad();
    BoardTouchRoad(const BoardTouchRoad&) = delete;
    BoardTouchRoad& operator=(const BoardTouchRoad&) = delete;

    // The owner's node (whose space the touch area is in), the board, and
    // the node that moves with the board (the effects layer; may be null).
    // None of them is owned.
    void attach(eng::Node* owner, FindThingsWorld* board, eng::Node* alongside);
    // Touches outside this rectangle, in the owner's space, are refused.
    void setTouchArea(const eng::Rect& area) { touchArea = area; }
    const eng::Rect& getTouchArea() const { return touchArea; }
    // The board snaps back within [screen width − width, 0].
    void setBoardWidth(float width) { boardWidth = width; }
    float getBoardWidth() const { return boardWidth; }
    // A board carried by a belt is never dragged by the finger, and every
    // lift of the finger taps.
    void setDraggable(bool draggable) { this->draggable = draggable; }
    // Board movement per point of finger movement (1, less under glue).
    void setDragFactor(float factor) { dragFactor = factor; }
    float getDragFactor() const { return dragFactor; }

    bool touchBegan(eng::Touch* touch);
    void touchMoved(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);
    // A touch the system took away taps nothing: it ends like a drag.
    void touchCancelled(eng::Touch* touch);
    // Forgets the held touch without a tap: the picture is let go, the
    // pictures stop jiggling and the board is put back inside at once.
    void reset();

    // Moves the board and the node alongside to x (animated: in 0.25 s).
    void scrollTo(float x, bool animated);
    // Slides the board by dx (the arrow and page keys, the mouse wheel), as
    // far as it can rest, at a pace the eye can follow. Quick presses add
    // up: each goes on from where the last one was heading. Nothing moves
    // while a finger holds the board or a belt carries it.
    void scrollBy(float dx);
    // Scrolls at once so that this picture of the board stands in the middle
    // of the screen, as far as the board can rest there (the eye's pointing).
    void centreOn(const eng::Node& picture);
    // The board x limited to where it rests: [screen width − width, 0].
    float restingX(float x) const;
    // How far the board is scrolled: minus its x.
    float offset() const;

    bool isFollowing() const { return tapOrDrag.isActive(); }
    // The current (or last) touch became a drag.
    bool isMoved() const { return moved; }
    // Down and not moved yet.
    bool isTouchActive() const { return touchActive; }
    FindThingsNode* getPicked() const { return picked.get(); }

private:
    FindThingsNode* pictureAt(eng::Touch* touch) const;
    void finish(eng::Touch* touch, bool mayTap);
    void stopJiggling() const;

    BoardTouchListener& listener;
    eng::TapOrDrag tapOrDrag;
    eng::Node* owner = nullptr;
    FindThingsWorld* board = nullptr;
    eng::Node* alongside = nullptr;
    eng::Rect touchArea;
    float boardWidth = 0;
    float screenWidth = 0;
    float dragFactor = 1.0f;
    bool draggable = true;
    bool moved = false;
    bool touchActive = false;
    bool firstMove = true;
    float lastX = 0;
    // Where the last key or wheel slide is heading.
    float slideTarget = 0;
    // Held until the finger lifts: a bag may leave the belt meanwhile.
    eng::RefPtr<FindThingsNode> picked;
};
