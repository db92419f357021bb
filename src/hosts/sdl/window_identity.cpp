#include "hosts/sdl/window_identity.h"

#include <stdlib.h>

#include "hosts/native/png_reading.h"

namespace tarnwick::sdl {

void nameWindowClass() {
    // SDL 2 reads these from the environment alone, not as hints; a value
    // already there is kept.
    ::setenv("SDL_VIDEO_X11_WMCLASS", TARNWICK_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", TARNWICK_APP_ID, 0);
}

bool setWindowIcon(SDL_Window* window) {
    RgbaPicture picture;
    if (!readPngBytes(windowIconPng, windowIconPngSize, picture)) return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                           picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    // SDL copies the pixels into the window system's property at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace tarnwick::sdl
