/*
 * Sizes the world and frame tables up front, so a frame indexes them without growing any.
 */
#include "render/frame_tables.h"

#include "world/world_tables.h"

namespace tarnwick {

void sizeTables(WorldTables& world, FrameTables& frame) {
    sizeWorldTables(world);
    // Numbering starts at 1, so entry 800 must exist; 799 listed faces put depthOrder's end marker
    // there.
    constexpr int entries = tableCapacity + 1;
    frame.screenFaces.assign(entries, {});
    frame.depthOrder.assign(entries, 0);
    frame.vertexCache.done.assign(entries, 0);
    frame.vertexCache.cachedX.assign(entries, 0);
    frame.vertexCache.cachedY.assign(entries, 0);
    frame.vertexCache.touched.assign(entries, 0);
    frame.vertexCache.touchedCount = 0;
    frame.visibleFaceCount = 0;
}

}  // namespace tarnwick
