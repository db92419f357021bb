#include "hosts/sdl/window_identity.h"

#include <png.h>
#include <stdlib.h>

#include <vector>

namespace tarnwick::sdl {

void nameWindowClass() {
    // SDL 2 reads these from the environment alone, not as hints; a value
    // already there is kept.
    ::setenv("SDL_VIDEO_X11_WMCLASS", TARNWICK_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", TARNWICK_APP_ID, 0);
}

bool setWindowIcon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, windowIconPng, windowIconPngSize)) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    // SDL copies the pixels into the window system's property at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace tarnwick::sdl
