/*
 * Holds the first ending signal in one flag, written by the handler and polled by ordinary code,
 * and words the report for the signals that count as failures.
 */
#include "hosts/sdl/ending_signals.h"

#include <signal.h>

namespace tarnwick::sdl {

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A type that a handler may write while the code it interrupts reads it.
volatile sig_atomic_t caught = 0;

void onEndingSignal(int number) {
    if (caught == 0) {
        caught = number;
        return;
    }
    // The signal stays blocked while its handler runs, so the raised one takes its default action
    // as the handler returns.
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

void ignoreWriteSignals() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void catchEndingSignals() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the title screen's wait for events is cut short.
    for (const int number : endingSignals) sigaction(number, &action, nullptr);
}

int endingSignal() { return caught; }

const char* endingSignalMessage(int signal) {
    switch (signal) {
    case SIGHUP: return "tarnwick: ended by SIGHUP (the terminal was closed)";
    case SIGQUIT: return "tarnwick: ended by SIGQUIT";
    default: return nullptr;
    }
}

}  // namespace tarnwick::sdl
