#pragma once

#include <SDL.h>

namespace tarnwick::sdl {

// Asks the window manager to put an X11 window in full screen or take it
// out, and returns at once; false (nothing asked) for a window on another
// window system. SDL's own switch waits up to a tenth of a second after
// every request to see the window move twice and change size, which a
// window manager rarely does and none does without one. The window's size
// still comes back through SDL's events when the window manager resizes it.
bool askForFullScreen(SDL_Window* window, bool fullScreen);

}  // namespace tarnwick::sdl
