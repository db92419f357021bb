#include "hosts/sdl/presentation.h"

#include <algorithm>
#include <cstdlib>

#include "display/raster_display.h"

namespace tarnwick::sdl {

namespace {

Layout stretched(int outputWidth, int outputHeight) {
    Layout layout;
    const int w = std::max(1, std::min(outputWidth, outputHeight * 4 / 3));
    const int h = std::max(1, w * 3 / 4);
    layout.area = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
    layout.multiple = std::max(1, std::min(w / pageWidth, h / pageHeight));
    layout.multipleDown = layout.multiple;
    return layout;
}

Layout exact(int outputWidth, int outputHeight, int across, int down) {
    Layout layout;
    const int w = pageWidth * across;
    const int h = pageHeight * down;
    layout.area = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
    layout.multiple = across;
    layout.multipleDown = down;
    layout.smooth = false;
    return layout;
}

// For each multiple across, the multiple down nearest 1.2 times it makes the
// picture nearest 4:3 at that width (1.2 mx is never half-way between two
// whole numbers: its fraction is a fifth); the widest whose height fits is
// taken. Widest first, rather than nearest of all pairs, so that a large
// screen gets a large picture: at 3840x2160, 8 by 10 (ratio 1.25) and not
// 5 by 6 (exactly 1.2) at less than half the width. Where that is 1 by 1
// or 2 by 2, square pixels anyway, the largest square multiple is as near
// 4:3 and larger: the integer mode's picture.
Layout nearest4By3(int outputWidth, int outputHeight, int mostAcross, int mostDown) {
    for (int across = mostAcross; across > 2; --across) {
        const int down = (12 * across + 5) / 10;  // 1.2 across, rounded
        if (down <= mostDown) return exact(outputWidth, outputHeight, across, down);
    }
    const int square = std::min(mostAcross, mostDown);
    return exact(outputWidth, outputHeight, square, square);
}

}  // namespace

Layout layoutFor(int outputWidth, int outputHeight, ScaleMode mode) {
    const int mostAcross = outputWidth / pageWidth;
    const int mostDown = outputHeight / pageHeight;
    if (mode == ScaleMode::Stretch4To3 || mostAcross < 1 || mostDown < 1) return stretched(outputWidth, outputHeight);
    if (mode == ScaleMode::Integer) {
        const int multiple = std::min(mostAcross, mostDown);
        return exact(outputWidth, outputHeight, multiple, multiple);
    }
    return nearest4By3(outputWidth, outputHeight, mostAcross, mostDown);
}

ScaleMode nextScaleMode(ScaleMode mode) {
    switch (mode) {
    case ScaleMode::Stretch4To3: return ScaleMode::Integer;
    case ScaleMode::Integer: return ScaleMode::Integer4To3;
    case ScaleMode::Integer4To3: break;
    }
    return ScaleMode::Stretch4To3;
}

ScaleMode nextDistinctScaleMode(ScaleMode mode, int outputWidth, int outputHeight) {
    const Layout now = layoutFor(outputWidth, outputHeight, mode);
    for (ScaleMode next = nextScaleMode(mode); next != mode; next = nextScaleMode(next)) {
        if (!(layoutFor(outputWidth, outputHeight, next) == now)) return next;
    }
    return nextScaleMode(mode);
}

std::string scaleModeCaption(ScaleMode mode, int outputWidth, int outputHeight) {
    const Layout layout = layoutFor(outputWidth, outputHeight, mode);
    std::string caption(scaleModeName(mode));
    if (mode == ScaleMode::Stretch4To3) return caption;
    // Too small a window for a whole multiple shows the 4:3 picture, shrunk.
    if (layout.smooth) return caption + ", shrunk to fit";
    if (layout.multiple == layout.multipleDown) return caption + " " + std::to_string(layout.multiple) + "x";
    return caption + " " + std::to_string(layout.multiple) + "x across, " + std::to_string(layout.multipleDown) +
           "x down";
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
