/*
 * Checks that sizeTables gives the world, frame and vertex cache tables one common size and clears
 * the face count.
 */
#include "render/frame_tables.h"

#include <gtest/gtest.h>

#include "world/world_tables.h"

namespace tarnwick {
namespace {

TEST(FrameTables, SizeTablesMakesEveryTableWithItsRecordsZeroed) {
    WorldTables world;
    FrameTables frame;
    // A leftover count, so the zero expected below can only come from sizeTables.
    frame.visibleFaceCount = 3;
    sizeTables(world, frame);
    for (const size_t size :
         {world.vertices.size(), world.faceDefs.size(), world.objects.size(), frame.screenFaces.size(),
          frame.depthOrder.size(), frame.vertexCache.done.size(), frame.vertexCache.cachedX.size(),
          frame.vertexCache.cachedY.size(), frame.vertexCache.touched.size()}) {
        // One slot extra, because records are numbered from 1 to tableCapacity.
        EXPECT_EQ(size, tableCapacity + 1u);
    }
    EXPECT_EQ(frame.visibleFaceCount, 0);
    EXPECT_EQ(frame.screenFaces[tableCapacity].pointCount, 0);
}

}  // namespace
}  // namespace tarnwick
