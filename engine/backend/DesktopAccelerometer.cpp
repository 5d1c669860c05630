/*
 * Keeps the latest state of the mouse, the S key and the motion sensors, and turns it into one
 * acceleration per frame for the director. handleEvent() records what the window events say and
 * frame() consumes it, so the events of a frame have to be handled before frame() is called. The
 * controller list is rebuilt whenever a device comes or goes.
 */
#include "engine/backend/DesktopAccelerometer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace eng {

DesktopAccelerometer::DesktopAccelerometer() {
    // ready_ remembers whether the subsystems were started, so the destructor quits them only
    // then. Mouse and S key do not depend on it.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    if (!ready_) {
        log("accelerometer: no game controllers (%s); shake with the mouse or the S key", SDL_GetError());
        return;
    }
    openControllers();
}

DesktopAccelerometer::~DesktopAccelerometer() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Closes the old handles before opening anew, so repeated device events do not pile up open
// controllers.
void DesktopAccelerometer::openControllers() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
            log("accelerometer: using the controller \"%s\"", SDL_GameControllerName(c));
            controllers_.push_back(c);
        } else {
            SDL_GameControllerClose(c);
        }
    }
}

void DesktopAccelerometer::handleEvent(const SDL_Event& e, const std::function<Vec2(int, int)>& toDesign) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) mouse_.press(toDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION: mouse_.moveTo(toDesign(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) mouse_.release();
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && e.key.keysym.sym == SDLK_s) shakeKeyPending_ = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (ready_) openControllers();
            break;
        default: break;
    }
}

// The first controller that answers wins. If none does, `out` stays untouched and frame() keeps
// the resting sample.
bool DesktopAccelerometer::controllerSample(Acceleration& out) {
    for (SDL_GameController* c : controllers_) {
        float ms2[3] = {0, 0, 0};
        if (SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, ms2, 3) != 0) continue;
        out = Acceleration{ms2[0] / SDL_STANDARD_GRAVITY, ms2[1] / SDL_STANDARD_GRAVITY,
                           ms2[2] / SDL_STANDARD_GRAVITY, 0};
        return true;
    }
    return false;
}

void DesktopAccelerometer::frame(double dt) {
    // The mouse's shaking comes on top of what the controller (or a phone at
    // rest) reads, so pressing or letting go of the button is no jolt.
    Acceleration sample = MouseShake::rest();
    if (hasDevice_) sample = device_;
    else controllerSample(sample);
    if (mouse_.isHeld()) {
        // z is left out because the sample already holds gravity: rest plus a moved sample of
        // (0.5, 0, -1) must give (0.5, 0, -1), not -2 on z.
        const Acceleration moved = mouse_.frame(dt);
        sample.x += moved.x;
        sample.y += moved.y;
    }
    if (shakeKeyPending_) {
        // Cleared at once, so one key press replaces the sample of a single frame.
        shakeKeyPending_ = false;
        sample = Acceleration{SHAKE_KEY_G, 0, -1, 0};
    }
    Director::getInstance()->accelerate(sample.x, sample.y, sample.z);
}

}  // namespace eng
