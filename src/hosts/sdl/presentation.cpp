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

// Of the multiples across and down that fit, the pair whose ratio down/across
// is nearest 6/5, which makes the page's 320x200 a 4:3 picture.
// |down/across - 6/5| = |5 down - 6 across| / (5 across), compared in
// integers across the pairs so that no rounding picks between them.
Layout nearest4By3(int outputWidth, int outputHeight, int mostAcross, int mostDown) {
    int bestAcross = 1;
    int bestDown = 1;
    for (int across = 1; across <= mostAcross; ++across) {
        for (int down = 1; down <= mostDown; ++down) {
            const long long off = std::abs(5LL * down - 6LL * across) * bestAcross;
            const long long bestOff = std::abs(5LL * bestDown - 6LL * bestAcross) * across;
            const long long size = 1LL * across * down;
            const long long bestSize = 1LL * bestAcross * bestDown;
            const bool better = off < bestOff || (off == bestOff && size > bestSize) ||
                                (off == bestOff && size == bestSize && across > bestAcross);
            if (!better) continue;
            bestAcross = across;
            bestDown = down;
        }
    }
    return exact(outputWidth, outputHeight, bestAcross, bestDown);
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
