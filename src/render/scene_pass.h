#pragma once

namespace tarnwick {

struct FlightState;
struct WorldTables;
struct FrameTables;
struct AngleTables;
struct ViewBasis;

// DepthOrder ends with a marker after the last face, and its last position
// is tableCapacity: at most this many faces are listed in a frame. Faces
// beyond it are left out.
constexpr int visibleFaceLimit = 799;
// A ScreenFace holds its corners and then its centre in point slots 1 to 13;
// a face of more corners is never listed.
constexpr int drawableCornerLimit = 12;

// Empties the visible-face list: no faces, DepthOrder holding only the end
// marker.
void startFaceList(FrameTables& frame);

// Walks every object in table order: bounces the helicopter out of any
// collision sphere it has entered, then lists the faces of the objects ahead
// that turn towards it and whose centres fall on screen, sorted far to near,
// with their corners projected.
void scenePass(FlightState& flight, const WorldTables& world, const AngleTables& tables,
               const ViewBasis& basis, FrameTables& frame);

}  // namespace tarnwick
