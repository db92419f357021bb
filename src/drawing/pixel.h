#pragma once

#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick {

void plotPoint(RasterDisplay& display, int16_t x, int16_t y, int16_t attribute);
void plotPoint(RasterDisplay& display, float x, float y, int16_t attribute);
// The attribute at (x, y) of the drawing page, or -1 off the page. In line:
// the face painter reads five pixels around every face's centre.
inline int16_t readPixel(const RasterDisplay& display, int16_t x, int16_t y) {
    if (!onPage(x, y)) return -1;
    return display.drawing()[pixelIndex(x, y)];
}

}  // namespace tarnwick
