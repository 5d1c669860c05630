/*
 * Asks the attached game controllers to rumble and counts those that accept. A single
 * OpenControllers, made on first use, keeps the SDL handles, and each request looks for new
 * devices before it picks the attached ones.
 */
#include "engine/backend/Rumble.h"

#include <SDL.h>

#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Controllers stay open once found: closing one would cut its rumble short.
class OpenControllers {
public:
    static OpenControllers& instance() {
        static OpenControllers controllers;
        return controllers;
    }

    std::vector<SDL_GameController*> current() {
        if (!ready_) return {};
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (SDL_GameControllerFromInstanceID(id)) continue;  // already open
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) open_.push_back(c);
        }
        std::vector<SDL_GameController*> attached;
        for (SDL_GameController* c : open_) {
            // An unplugged controller keeps its place in open_ but is passed over here, so open_
            // never shrinks.
            if (SDL_GameControllerGetAttached(c)) attached.push_back(c);
        }
        return attached;
    }

private:
    OpenControllers() {
        // Tried once, on first use; after a failure current() returns an empty list for the rest
        // of the run.
        ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ready_) log("game controllers unavailable: %s", SDL_GetError());
    }
    bool ready_ = false;
    std::vector<SDL_GameController*> open_;
};

}  // namespace

int rumbleGameControllers(int milliseconds) {
    if (milliseconds <= 0) return 0;
    int rumbled = 0;
    for (SDL_GameController* c : OpenControllers::instance().current()) {
        if (SDL_GameControllerRumble(c, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0) ++rumbled;
    }
    return rumbled;
}

}  // namespace eng
