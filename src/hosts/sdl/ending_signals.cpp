/*
 * Turns the ending signals into a number that can be polled with endingSignal or waited for with
 * waitForEndingSignal. The handler stores the first signal in caught and posts signalled; the
 * semaphore keeps the post, so a wait begun later still returns at once.
 */
#include "hosts/sdl/ending_signals.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <cerrno>

namespace tarnwick::sdl {

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t caught = 0;

// Posted by the first ending signal (sem_post may be called from a
// handler), and by stopWaitingForEndingSignal.
sem_t signalled;
[[maybe_unused]] const int signalledReady = sem_init(&signalled, 0, 0);

void onEndingSignal(int number) {
    if (caught == 0) {
        caught = number;
        sem_post(&signalled);
        return;
    }
    // The signal is blocked while its handler runs, so the raise takes effect on return, when the
    // default action ends the process.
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

int waitForEndingSignal() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int number : endingSignals) sigaddset(&blocked, number);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    // Signals not blocked above can still interrupt the wait, which is then begun again.
    while (sem_wait(&signalled) != 0 && errno == EINTR) {}
    return caught;
}

// Leaves caught as it was, so the woken waiter gets 0 when no signal came.
void stopWaitingForEndingSignal() { sem_post(&signalled); }

const char* endingSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
    }
}

const char* endingSignalMessage(int signal) {
    switch (signal) {
    case SIGHUP: return "tarnwick: ended by SIGHUP (the terminal was closed)";
    case SIGQUIT: return "tarnwick: ended by SIGQUIT";
    default: return nullptr;
    }
}

}  // namespace tarnwick::sdl
