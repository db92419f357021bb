#pragma once

namespace tarnwick::web {

// Hands the browser its thread until the next animation frame: the page is
// painted, and key events and button ticks are taken in, while the program
// waits here. Built with ASYNCIFY, the program's own loop stays as it is and
// simply resumes after the wait. Returns the animation frame's time, in
// milliseconds of the page's monotonic clock.
double waitForNextFrame();

// Hands the browser its thread until something happens that may change
// what the program polls: a key goes down or up, a pointer or a finger
// touches, a pad is plugged in or out, the page is shown, hidden, resized,
// focused or left, or the page's own controls type a key (it calls
// Module.tarnwickWake). A pad's buttons send no events, so while a pad is
// connected the wait also ends every padPollMilliseconds. Nothing runs
// while it waits: no animation frames, no timers without a pad.
void waitForInput();

// Hands the browser its thread for as short a time as it allows, without
// waiting for an animation frame: for a flight that runs unpaced.
void yieldToBrowser();

}  // namespace tarnwick::web
