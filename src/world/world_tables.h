#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/attributes_and_limits.h"

namespace tarnwick {

class RasterDisplay;
class WorldReader;

constexpr int dialCapacity = 10;
// The dial that carries the heading needle: every world has at least this
// many.
constexpr int16_t needleDial = 2;
constexpr int faceEntrySlots = 21;                   // slots 0 to 20; 1..n corners, n+1 base, n+2 tip
constexpr int faceIndexSlots = 11;                   // slots 0 to 10
constexpr int cornerLimit = faceEntrySlots - 3;      // n + 2 entries in slots 1 to 20
constexpr int objectFaceLimit = faceIndexSlots - 1;  // faceIndex slots 1 to 10

struct DialSpec {
    int16_t centreX = 0;
    int16_t centreY = 0;
    int16_t radius = 0;
    int16_t colour = 0;
};

struct ShapeVertex {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

struct FaceDef {
    int16_t cornerCount = 0;
    std::array<int16_t, faceEntrySlots> entries{};
    int16_t colour = 0;

    int16_t normalBase() const { return entries[cornerCount + 1]; }
    int16_t normalTip() const { return entries[cornerCount + 2]; }
};

struct WorldObject {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int16_t faceCount = 0;
    std::array<int16_t, faceIndexSlots> faceIndex{};
    int32_t radiusSq = 0;
};

// The world in memory. Records are numbered from 1; index 0 is never filled.
// The dial table exists from the start; the others are made by
// sizeWorldTables.
struct WorldTables {
    std::array<DialSpec, dialCapacity + 1> dials{};
    std::vector<ShapeVertex> vertices;
    std::vector<FaceDef> faceDefs;
    std::vector<WorldObject> objects;
    int16_t dialCount = 0;
    int16_t vertexCount = 0;
    int16_t faceDefCount = 0;
    int16_t objectCount = 0;
};

// Loading stops with "Illegal function call" at the first value that does
// not fit where it goes: a count past its table, a 16-bit field given a wider
// number, or a vertex or face-definition number that names no record. So the
// tables never hold a reference the scene pass could follow out of bounds.

// Reads the dials and the palette; each palette entry takes effect on the
// display as it is read.
void loadDialsAndPalette(WorldReader& reader, WorldTables& world, RasterDisplay& display);
// Creates the vertex, face-definition and object tables, zero-filled.
void sizeWorldTables(WorldTables& world);
// Reads vertices, face definitions and objects to the end of the stream,
// printing each object's face numbers as it reads them.
void loadShapes(WorldReader& reader, WorldTables& world, RasterDisplay& display);

}  // namespace tarnwick
