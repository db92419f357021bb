#pragma once

#include <cstdint>

namespace tarnwick {

class RasterDisplay;
class FillQueue;

// Fills the area around (x, y) of the drawing page that the border
// attribute bounds. The queue is the fill's working memory, made once by
// whoever runs the fills so that no fill allocates.
void floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
               int16_t borderAttribute);

}  // namespace tarnwick
