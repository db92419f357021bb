#include "world/world_tables.h"

namespace tarnwick {

void loadDialsAndPalette(WorldReader&, WorldTables&, RasterDisplay&) {}

void sizeTables(WorldTables& world, FrameTables& frame) {
    constexpr int entries = tableCapacity + 1;
    world.vertices.assign(entries, {});
    world.faceDefs.assign(entries, {});
    world.objects.assign(entries, {});
    frame.screenFaces.assign(entries, {});
    frame.depthOrder.assign(entries, 0);
    frame.vertexCache.done.assign(entries, 0);
    frame.vertexCache.cachedX.assign(entries, 0);
    frame.vertexCache.cachedY.assign(entries, 0);
    frame.vertexCache.touched.assign(entries, 0);
}

void loadShapes(WorldReader&, WorldTables&, RasterDisplay&) {}

}  // namespace tarnwick
