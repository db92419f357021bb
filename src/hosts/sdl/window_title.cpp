/*
 * Sets a window's title twice over: through SDL on every window system, then on X11 straight into
 * the window's properties. The direct writes come second, so they replace what SDL put there.
 */
#include "hosts/sdl/window_title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tarnwick::sdl {

namespace {

// The title in ASCII: each character beyond it becomes '-' (the dash
// between the name and what follows it).
std::string asciiTitle(const std::string& title) {
    std::string ascii;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // An en dash is the bytes E2 80 93: E2 starts the character and gives one '-', while 80
        // and 93 only continue it and are dropped.
        if (byte < 0x80) {
            ascii += c;
        } else if ((byte & 0xC0) != 0x80) {
            ascii += '-';
        }
    }
    return ascii;
}

}  // namespace

void setWindowTitle(SDL_Window* window, const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, and fails the call if it is not filled
    // in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window x11 = info.info.x11.window;
    XChangeProperty(display, x11, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    const std::string ascii = asciiTitle(title);
    XChangeProperty(display, x11, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(ascii.data()), static_cast<int>(ascii.size()));
    // Xlib only queues the changes; this sends them now.
    XFlush(display);
}

}  // namespace tarnwick::sdl
