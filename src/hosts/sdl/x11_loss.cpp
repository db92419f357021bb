#include "hosts/sdl/x11_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace tarnwick::sdl {

namespace {

std::atomic<bool> lost{false};

int onError(Display*, XErrorEvent* error) {
    // What a destroyed window gives; other errors are not worth dying of.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) lost = true;
    return 0;
}

[[noreturn]] int onConnectionLost(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    const std::string line =
        std::string("tarnwick: the connection to display ") + (name ? name : "") + " was lost\n";
    // No X call can be made any more, so nothing is shut down: say so and go.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

}  // namespace

void watchForLostDisplay() {
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

bool windowLost() { return lost; }

}  // namespace tarnwick::sdl
