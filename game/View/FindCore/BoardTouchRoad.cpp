/*
 * Follows one finger from touchBegan through touchMoved to a lift or a cancel, which both end in
 * finish; reset cuts the touch short without telling the listener. Key and wheel slides run beside
 * this and give way to a finger. The board and the node alongside it are moved together, each
 * keeping its own height. A drag may pull the board past its resting range, and restingX then says
 * where it must return to.
 */
#include "View/FindCore/BoardTouchRoad.h"

#include <algorithm>

#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace {
constexpr float PRESSED_SCALE = 0.8f;
constexpr float SNAP_BACK_SECONDS = 0.25f;
// A key or wheel slide: long enough to see the board go by, short enough
// that a held key keeps up with its repeats.
constexpr float SLIDE_SECONDS = 0.3f;
// Marks a slide's action, so it can be found and stopped without touching the node's other
// actions.
constexpr int SLIDE_TAG = 0x5117;
}  // namespace

BoardTouchRoad::BoardTouchRoad(float slop, BoardTouchListener& listener_)
    : listener(listener_), tapOrDrag(slop, eng::TapOrDrag::Measure::Horizontal) {}

BoardTouchRoad::~BoardTouchRoad() = default;

// The screen width is read once here, and the limits for dragging and resting depend on it, so
// this must run before the board is moved.
void BoardTouchRoad::attach(eng::Node* owner_, FindThingsWorld* board_, eng::Node* alongside_) {
    owner = owner_;
    board = board_;
    alongside = alongside_;
    screenWidth = eng::Director::getInstance()->getWinSize().width;
    // The effects over the board stand where the board does.
    if (board && alongside) alongside->setPositionY(board->getPositionY());
}

FindThingsNode* BoardTouchRoad::pictureAt(eng::Touch* touch) const {
    // A covered point picks nothing, but touchBegan still accepts the touch, so the board can be
    // dragged from there.
    if (listener.boardPointHidden(touch->getLocation())) return nullptr;
    for (eng::Ref* r : *board->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        if (view->isVisible() && view->hitTestObject(touch)) return view;
    }
    return nullptr;
}

bool BoardTouchRoad::touchBegan(eng::Touch* touch) {
    // An active touch refuses a second finger. The null checks here are what lets the later steps
    // use board and owner unchecked.
    if (!board || !owner || !touch || tapOrDrag.isActive()) return false;
    if (!touchArea.containsPoint(owner->convertTouchToNodeSpace(touch))) return false;
    tapOrDrag.begin(touch);
    // The finger takes the board over from a key's slide.
    for (eng::Node* node : {static_cast<eng::Node*>(board), alongside})
        if (node) node->stopActionByTag(SLIDE_TAG);
    touchActive = true;
    moved = false;
    firstMove = true;
    lastX = touch->getLocation().x;
    picked.reset(pictureAt(touch));
    if (picked) picked->setScale(PRESSED_SCALE);
    return true;
}

void BoardTouchRoad::touchMoved(eng::Touch* touch) {
    if (!tapOrDrag.follows(touch)) return;
    // Outside the area lastX is not updated, so a finger that comes back moves the board by the
    // whole distance since its last point inside.
    if (!touchArea.containsPoint(owner->convertTouchToNodeSpace(touch)) || !draggable) return;
    // The moved flag makes sure the listener hears of the drag once per touch.
    if (tapOrDrag.move(touch) && !moved) {
        moved = true;
        listener.boardDragStarted();
    }
    float x = touch->getLocation().x;
    // Any sideways movement counts here, even within the slop: the pictures show their move effect
    // and the board already follows, while the touch may still end as a tap.
    if (firstMove && x != tapOrDrag.startLocation().x) {
        firstMove = false;
        touchActive = false;
        for (eng::Ref* r : *board->getThingsArr()) static_cast<FindThingsNode*>(r)->showScreenMoveEffect();
    }
    // The edge labels may be pulled into view, no further.
    float newX = board->getPositionX() + (x - lastX) * dragFactor;
    // With a screen of 1000 and a full width of 2200, a drag to -1300 stops at -1200. The left
    // limit is applied last and wins if the two conflict.
    newX = std::max(newX, screenWidth - board->getFullWidth());
    newX = std::min(newX, board->getLeftLimit());
    board->setPositionX(newX);
    if (alongside) alongside->setPositionX(newX);
    lastX = x;
}

void BoardTouchRoad::touchEnded(eng::Touch* touch) { finish(touch, true); }

void BoardTouchRoad::touchCancelled(eng::Touch* touch) { finish(touch, false); }

void BoardTouchRoad::finish(eng::Touch* touch, bool mayTap) {
    if (!tapOrDrag.follows(touch)) return;
    bool slopKept = tapOrDrag.end(touch);
    // A belt board is never dragged: the finger may wander and still tap.
    bool tap = mayTap && (draggable ? slopKept && !moved : true);
    // A cancelled touch reads as a drag afterwards, so isMoved answers true even if the finger
    // never left its place.
    if (!mayTap) moved = true;
    touchActive = false;
    // The road lets go of the picture first: the owner may turn touches off
    // (and so reset the road) while it answers the tap.
    eng::RefPtr<FindThingsNode> picture = picked;
    picked.reset();

    for (eng::Ref* r : *board->getThingsArr()) {
        auto* view = static_cast<FindThingsNode*>(r);
        view->jiggling = false;
        view->hideEyeEffect();
    }
    listener.boardTouchLifted();
    if (tap && picture) listener.boardTapped(picture.get());
    // A drag leaves the picture it started on at its normal size too.
    if (picture) picture->setScale(1.0f);

    // Read after the listener's answers, so a board they have moved is judged by its new place.
    float x = restingX(board->getPositionX());
    if (x != board->getPositionX()) scrollTo(x, true);
    listener.boardTouchEnded();
}

void BoardTouchRoad::reset() {
    // With no finger held there is nothing to forget, and a running slide is left alone.
    if (!tapOrDrag.isActive()) return;
    tapOrDrag.reset();
    touchActive = false;
    if (picked) picked->setScale(1.0f);
    picked.reset();
    if (!board) return;
    stopJiggling();
    float x = restingX(board->getPositionX());
    if (x != board->getPositionX()) scrollTo(x, false);
}

void BoardTouchRoad::stopJiggling() const {
    for (eng::Ref* r : *board->getThingsArr()) static_cast<FindThingsNode*>(r)->jiggling = false;
}

// With a screen of 1000 and a board of 2000, -1200 becomes -1000 and 50 becomes 0. A board
// narrower than the screen always rests at 0, because the upper limit is applied last.
float BoardTouchRoad::restingX(float x) const { return std::min(std::max(x, screenWidth - boardWidth), 0.0f); }

float BoardTouchRoad::offset() const { return board ? -board->getPositionX() : 0; }

void BoardTouchRoad::scrollTo(float x, bool animated) {
    for (eng::Node* node : {static_cast<eng::Node*>(board), alongside}) {
        if (!node) continue;
        eng::Vec2 resting(x, node->getPositionY());
        if (animated) {
            node->runAction(eng::MoveTo::create(SNAP_BACK_SECONDS, resting));
        } else {
            node->setPosition(resting);
        }
    }
}

void BoardTouchRoad::scrollBy(float dx) {
    if (!board || !draggable || tapOrDrag.isActive()) return;
    // During a slide the new step is added to its target, not to the place reached so far: from
    // -100, two quick steps of -100 head for -300 even if the board has only come to -150.
    const bool sliding = board->getActionByTag(SLIDE_TAG) != nullptr;
    slideTarget = restingX((sliding ? slideTarget : board->getPositionX()) + dx);
    for (eng::Node* node : {static_cast<eng::Node*>(board), alongside}) {
        if (!node) continue;
        // The old slide must go first, or two actions would pull the node to different places.
        node->stopActionByTag(SLIDE_TAG);
        eng::Action* slide =
            eng::EaseSineOut::create(eng::MoveTo::create(SLIDE_SECONDS, eng::Vec2(slideTarget, node->getPositionY())));
        slide->setTag(SLIDE_TAG);
        node->runAction(slide);
    }
}

// A picture at x 700 on a screen of 1000 puts the board at -200; one at x 300 would need 200, so
// the board stays at 0.
void BoardTouchRoad::centreOn(const eng::Node& picture) {
    scrollTo(restingX(screenWidth / 2 - picture.getPositionX()), false);
}
