#pragma once
// Whether a window manager looks after our window. Full screen on X11 is a
// request to the window manager; with none running the request is lost
// while SDL still reports the screen's size, so the picture would be drawn
// for a size the window never takes. Without a window manager the window
// has to cover the screen by itself.

struct SDL_Window;

namespace eng {

// True when the window is not on X11 (its system honours full screen) or
// when an X11 window manager announces itself on the root window.
bool windowManagerRuns(SDL_Window* window);

}  // namespace eng
