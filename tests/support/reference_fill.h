#pragma once

#include <cstddef>
#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick::testing {

// The flood fill's rules read literally, a pixel at a time, with an
// unbounded queue: the oracle the fill and everything built on its
// decisions are checked against.
struct ReferenceResult {
    Page page;
    size_t longestQueue = 0;
};

ReferenceResult referenceFill(Page page, int x, int y, uint8_t fillAttribute, uint8_t borderAttribute);

}  // namespace tarnwick::testing
