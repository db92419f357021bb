/*
 * Sets single pixels of the drawing page, rounding float coordinates first.
 */
#include "drawing/pixel.h"

#include "common/conversions.h"
#include "common/illegal_function_call.h"
#include "display/raster_display.h"

namespace tarnwick {

void plotPoint(RasterDisplay& display, int16_t x, int16_t y, int16_t attribute) {
    // Tested before the position, so a bad attribute is an error even for a point off the page,
    // which is otherwise ignored.
    if (attribute < 0 || attribute >= attributeCount) illegalFunctionCall();
    if (!onPage(x, y)) return;
    display.drawing()[pixelIndex(x, y)] = static_cast<uint8_t>(attribute);
}

void plotPoint(RasterDisplay& display, float x, float y, int16_t attribute) {
    plotPoint(display, roundTo16(x), roundTo16(y), attribute);
}

}  // namespace tarnwick
