#pragma once

#include <SDL.h>

namespace tarnwick::sdl {

// On X11 a window can be destroyed, or the whole connection cut, from
// outside the program (xdotool windowclose and windowkill, a crashed
// server). Xlib's own handlers then print a page of protocol detail and
// exit, throwing away a recording in progress. These handlers instead take
// a destroyed window, and a lost connection, as a request to end: the frame
// loop ends and the recording is kept, then one line on stderr and exit
// status 1.
void watchForLostDisplay();

// Lets Xlib return from a lost connection of the window's display instead
// of exiting. Until it is called (while the window is still being made) a
// lost connection is the end at once: one line and exit status 1.
void outliveLostDisplay(SDL_Window* window);

// The window was destroyed from outside.
bool windowLost();

// The connection to the display was lost; no X call (nor any GL one, which
// may go through it) may be made any more.
bool displayLost();

// The line that says what was lost, for stderr, or nothing when neither.
const char* lossMessage();

}  // namespace tarnwick::sdl
