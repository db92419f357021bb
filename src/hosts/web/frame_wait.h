#pragma once

namespace tarnwick::web {

// Hands the browser its thread until the next animation frame: the page is
// painted, and key events and button ticks are taken in, while the program
// waits here. Built with ASYNCIFY, the program's own loop stays as it is and
// simply resumes after the wait. Returns the animation frame's time, in
// milliseconds of the page's monotonic clock.
double waitForNextFrame();

// Hands the browser its thread for as short a time as it allows, without
// waiting for an animation frame: for a flight that runs unpaced.
void yieldToBrowser();

}  // namespace tarnwick::web
