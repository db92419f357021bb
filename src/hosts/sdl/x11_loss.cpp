#include "hosts/sdl/x11_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace tarnwick::sdl {

namespace {

std::atomic<bool> lostWindow{false};
std::atomic<bool> lostDisplay{false};
std::atomic<Display*> outlived{nullptr};
// Written once, by the first loss, before lostDisplay is set.
char displayLine[256] = "";

int onError(Display*, XErrorEvent* error) {
    // What a destroyed window gives; other errors are not worth dying of.
    if (error->error_code == BadWindow || error->error_code == BadDrawable) lostWindow = true;
    return 0;
}

int onConnectionLost(Display* display) {
    if (!lostDisplay) {
        const char* name = display ? DisplayString(display) : nullptr;
        std::snprintf(displayLine, sizeof displayLine, "tarnwick: the connection to display %s was lost\n",
                      name ? name : "");
    }
    if (display && display == outlived.load()) {
        // The exit handler set on this display returns, and so does Xlib:
        // the frame loop sees the loss and ends.
        lostDisplay = true;
        return 0;
    }
    // A connection with no window of ours on it yet (or one of SDL's own
    // beside it): nothing can have been flown, so say so and go.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, displayLine, std::strlen(displayLine));
    _exit(1);
}

void returnToTheCaller(Display*, void*) {}

}  // namespace

void watchForLostDisplay() {
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
}

void outliveLostDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorExitHandler(info.info.x11.display, returnToTheCaller, nullptr);
    outlived = info.info.x11.display;
}

bool windowLost() { return lostWindow; }

bool displayLost() { return lostDisplay; }

const char* lossMessage() {
    if (lostDisplay) return displayLine;
    if (lostWindow) return "tarnwick: the window was destroyed from outside\n";
    return nullptr;
}

}  // namespace tarnwick::sdl
