#pragma once
// The touch gate every modal dialog and dialog component shares: it takes
// the first finger that comes down and follows that finger alone to its
// lift (other fingers are eaten meanwhile, and their lifts end nothing),
// and hands the followed touch to a target that may claim it (a menu).

namespace eng {
class Touch;
class TouchDelegate;
}  // namespace eng

class DialogTouchGate {
public:
    // A finger came down: true when the gate takes it, false while another
    // finger is held.
    bool take(const eng::Touch* touch);
    bool follows(const eng::Touch* touch) const;
    // The followed finger lifted (or was cancelled): true, and the gate is
    // free again. Other fingers: false, nothing changes.
    bool release(const eng::Touch* touch);
    // Forgets the held finger (the dialog left the stage).
    void reset();
    bool isHolding() const { return holding; }

    // Asks `target` about the followed touch; its answer decides whether the
    // moves and the end go to it.
    bool offer(eng::TouchDelegate* target, eng::Touch* touch);
    bool isClaimed() const { return claimed; }
    // Forward the followed touch's move, or its end, to the target that
    // claimed it. A cancelled press is handed on as an end, so the button acts.
    void forwardMove(eng::TouchDelegate* target, eng::Touch* touch) const;
    void forwardEnd(eng::TouchDelegate* target, eng::Touch* touch);

private:
    bool holding = false;
    bool claimed = false;
    int finger = 0;
};
