#pragma once

#include <cstdint>

namespace tarnwick {

class RasterDisplay;

void floodFill(RasterDisplay& display, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute);

}  // namespace tarnwick
