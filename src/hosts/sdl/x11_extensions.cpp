/*
 * Copies the extension names into strings of its own before Xlib's list is freed and the
 * connection closed, so the result outlives both.
 */
#include "hosts/sdl/x11_extensions.h"

#include <X11/Xlib.h>

namespace tarnwick::sdl {

std::vector<std::string> x11ServerExtensions() {
    std::vector<std::string> extensions;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return extensions;
    int count = 0;
    char** names = XListExtensions(display, &count);
    if (names) {
        extensions.assign(names, names + count);
        XFreeExtensionList(names);
    }
    XCloseDisplay(display);
    return extensions;
}

}  // namespace tarnwick::sdl
