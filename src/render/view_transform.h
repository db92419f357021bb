#pragma once

#include <cstdint>
#include <optional>

namespace tarnwick {

struct AngleTables;
struct FlightState;

constexpr int16_t focalLength = 200;

struct ViewBasis {
    float cosHeading = 1.0f;
    float sinHeading = 0.0f;
    float cosBank = 1.0f;
    float sinBank = 0.0f;
    float cosPitch = 1.0f;
    float sinPitch = 0.0f;
};

struct ViewPoint {
    int16_t viewX = 0;
    int16_t viewY = 0;
    int16_t depth = 1;
};

struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// The six values that orient the view, copied once per frame from the
// angle tables at the heading, bank and pitch.
ViewBasis takeViewBasis(const AngleTables& tables, const FlightState& flight);

// Yaw by the heading, roll by the bank, tilt by the pitch. Each step is
// rounded to a 16-bit integer before the next uses it; a depth of 0 becomes 1.
ViewPoint toView(const ViewBasis& basis, int16_t dx, int16_t dy, int16_t dz);

// The screen point of a face centre, or nothing when it falls off screen.
// The bounds are inclusive, so x may be 320 and y 200.
std::optional<ScreenPoint> projectCentre(const ViewPoint& point);

// The screen point of a corner, unbounded; behind the eye it comes out
// mirrored through the screen centre.
ScreenPoint projectVertex(const ViewPoint& point);

}  // namespace tarnwick
