#include "hosts/sdl/presentation.h"

#include <algorithm>

#include "display/raster_display.h"

namespace tarnwick::sdl {

Layout layoutFor(int outputWidth, int outputHeight) {
    Layout layout;
    const int w = std::max(1, std::min(outputWidth, outputHeight * 4 / 3));
    const int h = std::max(1, w * 3 / 4);
    layout.area = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
    layout.multiple = std::max(1, std::min(w / pageWidth, h / pageHeight));
    return layout;
}

void defaultWindowSize(int desktopWidth, int desktopHeight, int& width, int& height) {
    // Leave room for panels and window decorations.
    const int roomW = desktopWidth * 9 / 10;
    const int roomH = desktopHeight * 9 / 10;
    int k = std::max(1, std::min(roomW / 320, roomH / 240));
    if (desktopWidth >= 960 && desktopHeight >= 720) k = std::max(k, 3);
    width = 320 * k;
    height = 240 * k;
}

}  // namespace tarnwick::sdl
