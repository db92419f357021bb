#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/raster_display.h"

namespace tarnwick::testing {

// The flood fill's rules read literally, a pixel at a time, with an
// unbounded queue: the oracle the fill and everything built on its
// decisions are checked against.
struct ReferenceScan {
    int y, left, right, direction;
    bool operator==(const ReferenceScan&) const = default;
};

struct ReferenceResult {
    Page page;
    size_t longestQueue = 0;
    // The scans queued because a pixel of their run held another attribute
    // before (a run onward, a left overhang back), in the order queued.
    std::vector<ReferenceScan> changedScans;
};

ReferenceResult referenceFill(Page page, int x, int y, uint8_t fillAttribute, uint8_t borderAttribute);

}  // namespace tarnwick::testing
