#pragma once

#include "common/attributes_and_limits.h"

namespace tarnwick {

struct FlightState;
struct WorldTables;
struct FrameTables;
struct AngleTables;
struct ViewBasis;

// Empties the visible-face list: no faces, DepthOrder holding only the end
// marker.
void startFaceList(FrameTables& frame);

// Walks every object in table order: bounces the helicopter out of any
// collision sphere it has entered, then lists the faces of the objects ahead
// that turn towards it and whose centres fall on screen, sorted far to near,
// with their corners projected.
void scenePass(FlightState& flight, const WorldTables& world, const AngleTables& tables, const ViewBasis& basis,
               FrameTables& frame);

}  // namespace tarnwick
