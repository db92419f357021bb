#pragma once

#include <cstdint>
#include <optional>

#include "render/view_transform.h"

namespace tarnwick::testing {

// The view transform and the projections on 16-bit view points, as the
// rules state them; the scene pass keeps the same whole numbers in double
// (WideViewPoint) from the transform to the projection.
struct ViewPoint {
    int16_t viewX = 0;
    int16_t viewY = 0;
    int16_t depth = 1;
};

inline WideViewPoint widen(const ViewPoint& p) {
    return WideViewPoint{double(p.viewX), double(p.viewY), double(p.depth)};
}

inline ViewPoint toView(const ViewBasis& b, int16_t dx, int16_t dy, int16_t dz) {
    const WideViewPoint p = toWideView(WideBasis(b), dx, dy, dz);
    return ViewPoint{static_cast<int16_t>(p.viewX), static_cast<int16_t>(p.viewY), static_cast<int16_t>(p.depth)};
}

inline std::optional<ScreenPoint> projectCentre(const ViewPoint& p) { return tarnwick::projectCentre(widen(p)); }
inline ScreenPoint projectVertex(const ViewPoint& p) { return tarnwick::projectVertex(widen(p)); }

}  // namespace tarnwick::testing
