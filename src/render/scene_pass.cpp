#include "render/scene_pass.h"

#include "world/world_tables.h"

namespace tarnwick {

void startFaceList(FrameTables& frame) {
    frame.visibleFaceCount = 0;
    frame.depthOrder[1] = 0;
}

void scenePass(FlightState&, const WorldTables&, const AngleTables&, const ViewBasis&,
               FrameTables&) {}

}  // namespace tarnwick
