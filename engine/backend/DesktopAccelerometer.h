#pragma once
// The accelerometer of a window run: one sample per frame, made of
//   - a game controller with an accelerometer, when one is plugged in
//     (SDL's controller sensors, m/s^2 turned into g), otherwise the phone
//     at rest, (0, 0, -1),
//   - plus the mouse's shaking while its left button is held (MouseShake);
// and the S key gives one shake: a single sample of SHAKE_KEY_G on x.

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/backend/MouseShake.h"

namespace eng {

class DesktopAccelerometer {
public:
    static constexpr double SHAKE_KEY_G = 2.5;

    DesktopAccelerometer();
    ~DesktopAccelerometer();
    DesktopAccelerometer(const DesktopAccelerometer&) = delete;
    DesktopAccelerometer& operator=(const DesktopAccelerometer&) = delete;

    // Looks at every window event; `toDesign` turns window coordinates into
    // design points.
    void handleEvent(const SDL_Event& event, const std::function<Vec2(int, int)>& toDesign);
    // The latest reading of the device's own sensor, in g (a phone's motion
    // events in the browser); it stands in for the controller's or the rest.
    void deviceSample(const Acceleration& g) { device_ = g; hasDevice_ = true; }
    // The frame's sample, given to the director.
    void frame(double dt);

private:
    void openControllers();
    bool controllerSample(Acceleration& out);

    bool ready_ = false;
    MouseShake mouse_;
    bool shakeKeyPending_ = false;
    Acceleration device_{};
    bool hasDevice_ = false;
    std::vector<SDL_GameController*> controllers_;  // those with an accelerometer
};

}  // namespace eng
