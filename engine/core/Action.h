#pragma once
// Actions change a node over time. Timing rules, which the game relies on:
// - an action started during a frame takes its first step on the next tick
//   of the action manager, at elapsed time 0 (update(0));
// - an action of duration d is done on the tick where elapsed reaches d
//   (update(1) exactly, on every action, however the floats add up);
// - a zero-length action and an instant action finish on their first tick;
// - a sequence splits its time between its parts in proportion to their
//   durations.

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds (called by the action manager).
    virtual void step(float dt);
    // Applies the action at progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;          // not retained (the manager holds it)
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// An action that happens over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// An action that happens at once, on its first tick.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
};

}  // namespace eng
