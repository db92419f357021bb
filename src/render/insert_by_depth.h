#pragma once

#include <cstdint>

namespace tarnwick {

struct FrameTables;

// Enters ScreenFace s, whose depth is set, into DepthOrder, which holds the
// s - 1 faces before it sorted far to near and then the end marker 0. The
// new face goes in front of the first entry whose depth is not greater than
// its own, so among equal depths the face entered first is painted last.
void insertByDepth(FrameTables& frame, int16_t s);

}  // namespace tarnwick
