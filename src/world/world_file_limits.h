#pragma once

#include <cstdint>

#include "common/attributes_and_limits.h"
#include "world/world_tables.h"

namespace tarnwick {

// What a world file's values may be beyond the tables' capacities
// (world_tables.h) and the frame's limits (attributes_and_limits.h).

// The dial that carries the heading needle must be there.
constexpr int64_t minDials = needleDial;
// The palette sets attributes 1 to 15 of the display's 16; attribute 0 is
// never set.
constexpr int64_t paletteEntryLimit = 15;
// Attributes and colours are the display's 16.
constexpr int64_t colourLimit = 15;
// Fewer corners enclose no fill.
constexpr int64_t minCorners = 3;
// 15 is the border every fill stops at, 0 what covers the outlines.
constexpr int64_t lowestFaceColour = 1;
constexpr int64_t highestFaceColour = borderAttribute - 1;
// The largest size whose 3 size^2, the collision radius squared, fits the
// 32 bits it is kept in: 3 x 26754^2 = 2147329548.
constexpr int64_t maxObjectSize = 26754;

}  // namespace tarnwick
