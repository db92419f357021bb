#include "render/scene_pass.h"

#include <cstdint>

#include "common/angle_tables.h"
#include "common/conversions.h"
#include "flight/bounce.h"
#include "flight/flight_state.h"
#include "render/frame_tables.h"
#include "render/insert_by_depth.h"
#include "render/view_transform.h"
#include "world/world_tables.h"

namespace tarnwick {

namespace {

// A world point relative to the helicopter, in wrapping 16-bit arithmetic.
struct Offset {
    int16_t dx;
    int16_t dy;
    int16_t dz;
};

Offset offsetOf(const FlightState& flight, int32_t x, int32_t y, int32_t z) {
    return Offset{wrap16(x - flight.posX), wrap16(y - flight.posY), wrap16(z - flight.posZ)};
}

// Three squares of 16-bit offsets can pass the 32-bit range; in 64 bits the
// sum is exact and every comparison of distances is exact with it.
int64_t squaredDistance(const Offset& o) {
    const int64_t x = o.dx, y = o.dy, z = o.dz;
    return x * x + y * y + z * z;
}

// One object ahead, seen from the position the faces are seen from. The
// object's own offset is taken once and held by value: wrapping 16-bit sums
// are the same whichever way they are grouped, and the values held here
// stay in registers where the stores into the frame tables would otherwise
// make the compiler read the world and the flight state again.
struct ObjectInView {
    const WorldTables& world;
    Offset object;
    WideBasis basis;
    FrameTables& frame;

    Offset vertexOffset(int16_t v) const {
        const ShapeVertex& t = world.vertices[v];
        return Offset{wrap16(t.x + object.dx), wrap16(t.y + object.dy), wrap16(t.z + object.dz)};
    }

    void enterFace(const FaceDef& face) const;
    ScreenPoint corner(int16_t v) const;
};

void ObjectInView::enterFace(const FaceDef& face) const {
    const int16_t n = face.cornerCount;
    if (n > drawableCornerLimit || frame.visibleFaceCount == visibleFaceLimit) return;

    // The tip lies just outside the face along its outward normal: the face
    // turns towards the eye when the tip is not the farther of the two.
    const Offset tip = vertexOffset(face.normalTip());
    const Offset base = vertexOffset(face.normalBase());
    if (squaredDistance(tip) > squaredDistance(base)) return;

    const WideViewPoint centreView = toWideView(basis, base.dx, base.dy, base.dz);
    const std::optional<ScreenPoint> centre = projectCentre(centreView);
    if (!centre) return;

    const int16_t s = ++frame.visibleFaceCount;
    ScreenFace& entered = frame.screenFaces[s];
    entered.pointX[n + 1] = centre->x;
    entered.pointY[n + 1] = centre->y;
    entered.depth = static_cast<int16_t>(centreView.depth);
    insertByDepth(frame, s);
    entered.colour = face.colour;
    entered.pointCount = n;
    for (int k = 1; k <= n; ++k) {
        const ScreenPoint p = corner(face.entries[k]);
        entered.pointX[k] = p.x;
        entered.pointY[k] = p.y;
    }
}

// Faces of one object share corners: each vertex is projected once for the
// object and the flags set are listed in touched, to be cleared afterwards.
ScreenPoint ObjectInView::corner(int16_t v) const {
    VertexCache& cache = frame.vertexCache;
    if (cache.done[v] != 0) return ScreenPoint{cache.cachedX[v], cache.cachedY[v]};
    const Offset o = vertexOffset(v);
    const ScreenPoint p = projectVertex(toWideView(basis, o.dx, o.dy, o.dz));
    cache.done[v] = 1;
    cache.cachedX[v] = p.x;
    cache.cachedY[v] = p.y;
    cache.touched[++cache.touchedCount] = v;
    return p;
}

}  // namespace

void startFaceList(FrameTables& frame) {
    frame.visibleFaceCount = 0;
    frame.depthOrder[1] = 0;
}

void scenePass(FlightState& flight, const WorldTables& world, const AngleTables& tables, const ViewBasis& basis,
               FrameTables& frame) {
    // A bounce moves the helicopter but never turns it.
    const double cosHeading = tables.cosTable[flight.heading];
    const double sinHeading = tables.sinTable[flight.heading];
    const WideBasis wide(basis);
    for (int i = 1; i <= world.objectCount; ++i) {
        const WorldObject& object = world.objects[i];
        const Offset o = offsetOf(flight, object.x, object.y, object.z);

        // A hit sets the helicopter back a frame and reverses it. The front
        // test below keeps the offsets taken before the bounce; the faces
        // are seen from the restored position.
        if (object.radiusSq > squaredDistance(o)) bounce(flight);

        const int16_t ahead = roundBoundedTo16(double(o.dz) * cosHeading + double(o.dx) * sinHeading);
        if (ahead <= 0) continue;

        const ObjectInView view{world, offsetOf(flight, object.x, object.y, object.z), wide, frame};
        frame.vertexCache.touchedCount = 0;
        for (int k = 1; k <= object.faceCount; ++k) {
            view.enterFace(world.faceDefs[object.faceIndex[k]]);
        }
        VertexCache& cache = frame.vertexCache;
        for (int j = 1; j <= cache.touchedCount; ++j) cache.done[cache.touched[j]] = 0;
    }
}

}  // namespace tarnwick
