/*
 * Sends the root window a _NET_WM_STATE client message that adds or removes the full screen state,
 * without waiting for an answer. True means only that the request was sent, not that the window
 * changed.
 */
#include "hosts/sdl/x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace tarnwick::sdl {

namespace {

// _NET_WM_STATE's actions, as window managers take them.
constexpr long stateRemove = 0;
constexpr long stateAdd = 1;

}  // namespace

bool askForFullScreen(SDL_Window* window, bool fullScreen) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? stateAdd : stateRemove;
    // l[2], a second state to change, stays 0 from the initialiser: only one is asked for.
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    // The request comes from an ordinary application.
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    // Xlib buffers requests, so without the flush this one could sit unsent.
    XFlush(display);
    return true;
}

}  // namespace tarnwick::sdl
