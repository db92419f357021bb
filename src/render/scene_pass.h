#pragma once

namespace tarnwick {

struct FlightState;
struct WorldTables;
struct FrameTables;
struct AngleTables;
struct ViewBasis;

// Empties the visible-face list: no faces, DepthOrder holding only the end
// marker.
void startFaceList(FrameTables& frame);

void scenePass(FlightState& flight, const WorldTables& world, const AngleTables& tables,
               const ViewBasis& basis, FrameTables& frame);

}  // namespace tarnwick
