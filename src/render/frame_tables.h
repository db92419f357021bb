#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/attributes_and_limits.h"

namespace tarnwick {

struct WorldTables;

struct ScreenFace {
    int16_t pointCount = 0;
    std::array<int16_t, pointSlots> pointX{};
    std::array<int16_t, pointSlots> pointY{};
    int16_t depth = 0;
    int16_t colour = 0;
};

// Screen points of the vertices projected for the object in hand. Only the
// entries listed in touched are ever set, and only those are reset.
struct VertexCache {
    std::vector<int16_t> done;
    std::vector<int16_t> cachedX;
    std::vector<int16_t> cachedY;
    std::vector<int16_t> touched;
    int16_t touchedCount = 0;
};

// The per-frame tables: rewritten by every scene pass, read by the painter.
struct FrameTables {
    std::vector<ScreenFace> screenFaces;
    std::vector<int16_t> depthOrder;
    VertexCache vertexCache;
    int16_t visibleFaceCount = 0;
};

// Creates the world and per-frame tables, zero-filled: the program's only
// allocation of tables, once at start-up.
void sizeTables(WorldTables& world, FrameTables& frame);

}  // namespace tarnwick
