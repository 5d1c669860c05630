#pragma once
// Decides whether a touch is a tap or a drag, and follows only the finger that
// started it: other fingers are ignored until that one lifts. Each screen
// sets its own slop (how far the finger may wander and still tap) and how the
// distance is measured.

#include "engine/core/Geometry.h"

namespace eng {

class Touch;

class TapOrDrag {
public:
    enum class Measure {
        Horizontal,  // only the sideways movement counts (boards that scroll sideways)
        EitherAxis,  // the larger of the sideways and the up-down movement
        Distance,    // the straight-line distance
    };

    explicit TapOrDrag(float slop, Measure measure = Measure::Horizontal) : slop_(slop), measure_(measure) {}

    // Starts following `touch`; false (and nothing changes) while another
    // finger is followed.
    bool begin(const Touch* touch);
    // True for the finger being followed.
    bool follows(const Touch* touch) const;
    // The followed finger moved: true once it has gone beyond the slop (and
    // from then on for the rest of the touch). Other fingers: false.
    bool move(const Touch* touch);
    // The followed finger lifted: true when the touch was a tap. The helper
    // is free again afterwards. Other fingers: false, nothing changes.
    bool end(const Touch* touch);
    // Whether lifting the followed finger at its place now would be a tap
    // (end() without ending). Other fingers: false.
    bool wouldTap(const Touch* touch) const;
    // Forgets the followed finger without a tap: a cancelled touch, or
    // touches turned off while the finger is held.
    void reset();

    bool isActive() const { return active_; }
    bool isDragging() const { return active_ && dragging_; }
    Vec2 startLocation() const { return start_; }
    Vec2 lastLocation() const { return last_; }

    float slop() const { return slop_; }
    void setSlop(float slop) { slop_ = slop; }

    // How far `to` is from `from` under `measure`; exposed so widgets that
    // keep their own state can share the rule.
    static float distance(Vec2 from, Vec2 to, Measure measure);

private:
    float slop_;
    Measure measure_;
    bool active_ = false;
    bool dragging_ = false;
    int finger_ = 0;
    Vec2 start_, last_;
};

}  // namespace eng
