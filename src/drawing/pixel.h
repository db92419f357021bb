#pragma once

#include <cstdint>

namespace tarnwick {

class RasterDisplay;

void plotPoint(RasterDisplay& display, int16_t x, int16_t y, int16_t attribute);
void plotPoint(RasterDisplay& display, float x, float y, int16_t attribute);
// The attribute at (x, y) of the drawing page, or -1 off the page.
int16_t readPixel(const RasterDisplay& display, int16_t x, int16_t y);

}  // namespace tarnwick
