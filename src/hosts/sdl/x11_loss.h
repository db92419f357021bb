#pragma once

namespace tarnwick::sdl {

// On X11 a window can be destroyed, or the whole connection cut, from
// outside the program (xdotool windowclose and windowkill, a crashed
// server). Xlib's own handlers then print a page of protocol detail and
// exit. These handlers instead take a destroyed window as a request to
// end, and a lost connection, after which no X call can be made, as the
// end of the program: one line on stderr and exit status 1.
void watchForLostDisplay();

// The window was destroyed from outside.
bool windowLost();

}  // namespace tarnwick::sdl
