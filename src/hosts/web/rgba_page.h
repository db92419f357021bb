#pragma once

#include <array>
#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick::web {

constexpr int rgbaBytes = pagePixels * 4;
using RgbaPage = std::array<uint8_t, rgbaBytes>;

// A page through the palette in the standard colours, as a canvas takes it:
// red, green, blue and alpha (always opaque) per pixel, rows from the top.
void pageToRgba(const Page& page, const Palette& palette, RgbaPage& rgba);

}  // namespace tarnwick::web
