#pragma once
// One finger (or the mouse) on the screen. Locations are design points
// (origin lower-left); view locations are window pixels (origin top-left).

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location, Vec2 viewLocation)
        : id_(id), location_(location), previous_(location), start_(location), view_(viewLocation),
          previousView_(viewLocation) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }

    // Moves the finger: the current location becomes the previous one.
    void moveTo(Vec2 location, Vec2 viewLocation) {
        previous_ = location_;
        previousView_ = view_;
        location_ = location;
        view_ = viewLocation;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
    Vec2 view_, previousView_;
};

}  // namespace eng
