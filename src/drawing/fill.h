#pragma once

#include <cstdint>
#include <vector>

#include "drawing/fill_queue.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class RasterDisplay;

// Fills the area around (x, y) of the drawing page that the border
// attribute bounds, and gives the box holding every pixel it changed. The
// queue is the fill's working memory, made once by whoever runs the fills
// so that no fill allocates. Given a list, the fill adds to it each scan
// it queued because a pixel of its run held another attribute before: each
// test of the rules that answered "changed" (the frame overlay is vouched
// for from them, at start-up).
PixelBox floodFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, int16_t fillAttribute,
                   int16_t borderAttribute, std::vector<FillScan>* changedScans = nullptr);

}  // namespace tarnwick
