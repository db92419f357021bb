#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tarnwick {

// Exact geometry of a face's outline, on whole-number coordinates: world
// coordinates are 16-bit, so every product below fits 64 bits.
using Point3 = std::array<int64_t, 3>;

struct Point2 {
    int64_t u = 0;
    int64_t v = 0;
};

Point3 minus(const Point3& a, const Point3& b);
Point3 cross(const Point3& a, const Point3& b);
int64_t dot(const Point3& a, const Point3& b);

// A normal of the plane the corners span: the largest cross product of two
// corners' offsets from the first. Zero when all the corners lie on one line.
Point3 spanNormal(std::span<const Point3> corners);

// The corners seen in the plane of normal: the coordinate that normal
// points along most is dropped. A projection along an axis that is not in
// the plane keeps which sides cross and which points lie inside.
int droppedAxis(const Point3& normal);
Point2 inPlane(const Point3& point, int dropped);

// Two sides of a closed outline that meet where they should not: side k
// runs from corner k to corner k + 1, the last back to corner 0. Sides that
// are not neighbours meet when they share any point (they cross when each
// passes through the other's inside); neighbours meet when they run back
// along each other beyond the corner they share.
struct SidesMeeting {
    int first = 0;
    int second = 0;
    bool cross = false;
};
std::optional<SidesMeeting> sidesMeeting(std::span<const Point2> outline);

// Where a point lies against a closed outline that no two sides meet.
enum class Placing { Inside, OnOutline, Outside };
struct PointPlacing {
    Placing placing = Placing::Outside;
    int side = 0;  // the side it lies on, when on the outline
};
PointPlacing placePoint(const Point2& point, std::span<const Point2> outline);

}  // namespace tarnwick
