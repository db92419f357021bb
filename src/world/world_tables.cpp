#include "world/world_tables.h"

#include "common/conversions.h"
#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "world/world_reader.h"

namespace tarnwick {

namespace {

// Each value is read into the width of the field it fills.
int16_t next16(WorldReader& reader) {
    const int32_t value = reader.next();
    if (value < INT16_MIN || value > INT16_MAX) illegalFunctionCall();
    return static_cast<int16_t>(value);
}

float nextSingle(WorldReader& reader) { return static_cast<float>(reader.next()); }

int16_t nextCount(WorldReader& reader, int limit) {
    const int16_t count = next16(reader);
    if (count > limit) illegalFunctionCall();
    return count;
}

// A record number read from the stream must name a record already loaded.
int16_t nextReference(WorldReader& reader, int16_t recordCount) {
    const int16_t number = next16(reader);
    if (number < 1 || number > recordCount) illegalFunctionCall();
    return number;
}

void loadVertices(WorldReader& reader, WorldTables& world) {
    world.vertexCount = nextCount(reader, tableCapacity);
    for (int v = 1; v <= world.vertexCount; ++v) {
        ShapeVertex& vertex = world.vertices[v];
        vertex.x = roundTo16(nextSingle(reader));
        vertex.y = roundTo16(nextSingle(reader));
        vertex.z = roundTo16(nextSingle(reader));
    }
}

void loadFaceDefs(WorldReader& reader, WorldTables& world) {
    world.faceDefCount = nextCount(reader, tableCapacity);
    for (int f = 1; f <= world.faceDefCount; ++f) {
        FaceDef& face = world.faceDefs[f];
        // The normal pair sits in entries n + 1 and n + 2, so n must not be
        // negative either.
        face.cornerCount = nextCount(reader, cornerLimit);
        if (face.cornerCount < 0) illegalFunctionCall();
        for (int j = 1; j <= face.cornerCount + 2; ++j) {
            face.entries[j] = nextReference(reader, world.vertexCount);
        }
        face.colour = next16(reader);
    }
}

void loadObjects(WorldReader& reader, WorldTables& world, RasterDisplay& display) {
    world.objectCount = nextCount(reader, tableCapacity);
    for (int b = 1; b <= world.objectCount; ++b) {
        WorldObject& object = world.objects[b];
        object.x = next16(reader);
        object.y = next16(reader);
        object.z = next16(reader);
        object.faceCount = nextCount(reader, objectFaceLimit);
        for (int j = 1; j <= object.faceCount; ++j) {
            object.faceIndex[j] = nextReference(reader, world.faceDefCount);
            display.printLine(object.faceIndex[j]);
        }
        // 3 size^2 is the squared distance from a cube's centre to its
        // corners, for a cube of half-edge size.
        const double size = reader.next();
        object.radiusSq = roundTo32(size * size * 3.0);
    }
}

}  // namespace

void loadDialsAndPalette(WorldReader& reader, WorldTables& world, RasterDisplay& display) {
    world.dialCount = nextCount(reader, dialCapacity);
    for (int i = 1; i <= world.dialCount; ++i) {
        DialSpec& dial = world.dials[i];
        dial.centreX = next16(reader);
        dial.centreY = next16(reader);
        dial.radius = next16(reader);
        dial.colour = next16(reader);
    }
    // The palette count is a single-precision number and the loop runs while
    // the attribute is not greater than it. An attribute past 15 is refused
    // by the display.
    const float paletteCount = nextSingle(reader);
    for (int attribute = 1; static_cast<float>(attribute) <= paletteCount; ++attribute) {
        display.setPalette(attribute, roundTo32(nextSingle(reader)));
    }
}

void sizeWorldTables(WorldTables& world) {
    constexpr int entries = tableCapacity + 1;
    world.vertices.assign(entries, {});
    world.faceDefs.assign(entries, {});
    world.objects.assign(entries, {});
}

void loadShapes(WorldReader& reader, WorldTables& world, RasterDisplay& display) {
    loadVertices(reader, world);
    loadFaceDefs(reader, world);
    loadObjects(reader, world, display);
}

}  // namespace tarnwick
