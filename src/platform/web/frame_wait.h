#pragma once

namespace tarnwick::web {

// Hands the browser its thread until the next animation frame: the page is
// painted, and key events and button ticks are taken in, while the program
// waits here. Built with ASYNCIFY, the program's own loop stays as it is and
// simply resumes after the wait.
void waitForNextFrame();

}  // namespace tarnwick::web
