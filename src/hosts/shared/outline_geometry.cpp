#include "hosts/shared/outline_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace tarnwick {

namespace {

// Twice the signed area of the triangle a, b, c: positive when it turns left.
int64_t turn(const Point2& a, const Point2& b, const Point2& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

int sign(int64_t value) { return (value > 0) - (value < 0); }

// Whether p, on the line through a and b, lies within the segment's box.
bool withinBox(const Point2& a, const Point2& b, const Point2& p) {
    return std::min(a.u, b.u) <= p.u && p.u <= std::max(a.u, b.u) && std::min(a.v, b.v) <= p.v &&
           p.v <= std::max(a.v, b.v);
}

bool onSegment(const Point2& a, const Point2& b, const Point2& p) { return turn(a, b, p) == 0 && withinBox(a, b, p); }

// Whether segments ab and cd share a point; cross when they pass properly
// through each other.
bool segmentsMeet(const Point2& a, const Point2& b, const Point2& c, const Point2& d, bool& cross) {
    const int abc = sign(turn(a, b, c)), abd = sign(turn(a, b, d));
    const int cda = sign(turn(c, d, a)), cdb = sign(turn(c, d, b));
    cross = abc * abd < 0 && cda * cdb < 0;
    if (cross) return true;
    return onSegment(a, b, c) || onSegment(a, b, d) || onSegment(c, d, a) || onSegment(c, d, b);
}

}  // namespace

Point3 minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Point3 cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

int64_t dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Point3 spanNormal(std::span<const Point3> corners) {
    // Offsets are at most 65535 a coordinate, so a cross product's
    // components stay below 2^33 and its squared length below 2^68: the
    // comparison is made on the largest component's square instead, which
    // fits, and picks a normal just as well.
    Point3 best{0, 0, 0};
    int64_t bestSize = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        for (size_t j = i + 1; j < corners.size(); ++j) {
            const Point3 normal = cross(minus(corners[i], corners[0]), minus(corners[j], corners[0]));
            const int64_t size = std::max({std::abs(normal[0]), std::abs(normal[1]), std::abs(normal[2])});
            if (size > bestSize) {
                best = normal;
                bestSize = size;
            }
        }
    }
    return best;
}

int droppedAxis(const Point3& normal) {
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::abs(normal[k]) > std::abs(normal[axis])) axis = k;
    }
    return axis;
}

Point2 inPlane(const Point3& point, int dropped) {
    switch (dropped) {
    case 0: return {point[1], point[2]};
    case 1: return {point[2], point[0]};
    default: return {point[0], point[1]};
    }
}

std::optional<SidesMeeting> sidesMeeting(std::span<const Point2> outline) {
    const int n = static_cast<int>(outline.size());
    const auto at = [&](int k) { return outline[static_cast<size_t>(k % n)]; };
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const Point2 a = at(i), b = at(i + 1), c = at(j), d = at(j + 1);
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                // Neighbours share a corner: they meet beyond it only when
                // the second runs back along the first.
                const Point2 shared = j == i + 1 ? b : a;
                const Point2 p = j == i + 1 ? a : b;
                const Point2 q = j == i + 1 ? d : c;
                const bool back = turn(shared, p, q) == 0 &&
                                  (p.u - shared.u) * (q.u - shared.u) + (p.v - shared.v) * (q.v - shared.v) > 0;
                if (back) return SidesMeeting{i, j, false};
                continue;
            }
            bool cross = false;
            if (segmentsMeet(a, b, c, d, cross)) return SidesMeeting{i, j, cross};
        }
    }
    return std::nullopt;
}

PointPlacing placePoint(const Point2& point, std::span<const Point2> outline) {
    const int n = static_cast<int>(outline.size());
    bool inside = false;
    for (int k = 0; k < n; ++k) {
        const Point2& a = outline[static_cast<size_t>(k)];
        const Point2& b = outline[static_cast<size_t>((k + 1) % n)];
        if (onSegment(a, b, point)) return PointPlacing{Placing::OnOutline, k};
        // A side counts when it spans the point's v, lower end in, upper
        // end out, and passes to the point's right.
        if ((a.v > point.v) != (b.v > point.v)) {
            const int64_t side = turn(a, b, point);
            if ((side > 0) == (b.v > a.v)) inside = !inside;
        }
    }
    return PointPlacing{inside ? Placing::Inside : Placing::Outside, 0};
}

}  // namespace tarnwick
