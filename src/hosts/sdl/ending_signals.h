#pragma once

namespace tarnwick::sdl {

// A pipe whose reader has gone, and a file grown past the size limit, make
// the write fail with a reason, reported like any other write error,
// instead of killing the program without a word.
void ignoreWriteSignals();

// SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT. Until this is
// called they keep their default action, so that the program can be ended
// while it waits for a display. From then on the first of them only asks
// the flight to end, as closing the window does, so that the recording is
// kept; a second ends the program at once, should the first end hang.
void catchEndingSignals();

// The first ending signal caught, or 0.
int endingSignal();

// The line for stderr after an ending signal that is not an ordinary end
// (SIGHUP, SIGQUIT), or nothing for SIGINT and SIGTERM.
const char* endingSignalMessage(int signal);

}  // namespace tarnwick::sdl
