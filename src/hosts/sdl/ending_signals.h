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

// Waits on the calling thread until the first ending signal is caught (at
// once if it has been), or until stopWaitingForEndingSignal: the signal, or
// 0. The ending signals are blocked on the calling thread first, so that
// they go on cutting short the main thread's waits.
int waitForEndingSignal();
void stopWaitingForEndingSignal();

// "SIGTERM" and the like, for the ending signals.
const char* endingSignalName(int signal);

// The line for stderr after an ending signal that is not an ordinary end
// (SIGHUP, SIGQUIT), or nothing for SIGINT and SIGTERM.
const char* endingSignalMessage(int signal);

}  // namespace tarnwick::sdl
