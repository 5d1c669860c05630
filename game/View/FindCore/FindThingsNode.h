#pragma once
// The view of one picture of the round: its sprite placed and turned as the
// model says, the change animation when the model replaces or drops it, and
// the per-picture feedback (wrong-tap cross, eye marker, rocking, jiggle).

#include <string>

#include "engine/core/Node.h"

struct FindNode;

namespace eng {
class Sprite;
class Touch;
}

class FindThingsNode : public eng::Node {
public:
    static constexpr int EYE_TAG = 100;
    static constexpr int JIGGLE_TAG = 999;

    static FindThingsNode* create();

    // Shows the model picture, or its change after `delay` seconds.
    void setData(FindNode* node, bool alive, float delay, const std::string& tag);

    // The point (world space) lies inside the picture sprite's own rectangle.
    bool hitTestObject(eng::Touch* touch) const;
    bool hitTestPoint(const eng::Vec2& worldPoint) const;

    void showFindWrong() { showFindWrong(false); }
    void showFindWrong(bool withPenalty);
    void showEyeEffect();
    void hideEyeEffect();
    void showShakeTheThing();
    void showScreenMoveEffect();

    int getFindItemId() const;
    int belongsPage() const;
    FindNode* get_FindNode() const { return node; }
    eng::Sprite* getSprite() const { return sprite; }
    const std::string& getTag() const { return changeTag; }

    bool isContraband = false;
    bool found = false;
    bool jiggling = false;
    bool alive = false;
    bool jiggleRunning = false;

private:
    void updateThingSp();
    void swapSprite();
    void jiggleCycle();
    void jiggleDone();
    void removeEyeMarker();

    eng::Sprite* sprite = nullptr;  // a child
    eng::Sprite* leaving = nullptr;  // the old sprite while it spins away
    eng::Node* eyeMarker = nullptr;  // a child, tag EYE_TAG
    FindNode* node = nullptr;
    std::string changeTag;
};
