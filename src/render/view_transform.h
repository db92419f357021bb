#pragma once

#include <cstdint>
#include <optional>

#include "common/conversions.h"

namespace tarnwick {

struct AngleTables;
struct FlightState;

constexpr int16_t focalLength = 200;
constexpr int32_t screenCentreX = 160;
constexpr int32_t screenCentreY = 100;

struct ViewBasis {
    float cosHeading = 1.0f;
    float sinHeading = 0.0f;
    float cosBank = 1.0f;
    float sinBank = 0.0f;
    float cosPitch = 1.0f;
    float sinPitch = 0.0f;
};

struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// The six values that orient the view, copied once per frame from the
// angle tables at the heading, bank and pitch.
ViewBasis takeViewBasis(const AngleTables& tables, const FlightState& flight);

// The basis widened to double once, for the scene pass, which transforms
// many points with it. Widening a float is exact, so every product is the
// one the float basis gives.
struct WideBasis {
    double cosHeading;
    double sinHeading;
    double cosBank;
    double sinBank;
    double cosPitch;
    double sinPitch;

    explicit WideBasis(const ViewBasis& b)
        : cosHeading(b.cosHeading),
          sinHeading(b.sinHeading),
          cosBank(b.cosBank),
          sinBank(b.sinBank),
          cosPitch(b.cosPitch),
          sinPitch(b.sinPitch) {}
};

// The transform and the projections below run for every face and corner of
// the scene pass, and are defined here so that it is compiled with them in
// place. Every value they round is far inside the 32-bit range: the basis
// holds sines and cosines, so each sum of two products of 16-bit values
// stays below 2^17, and a quotient by a depth of at least 1 in magnitude
// below 2^23.

// A point in view coordinates, held in double: whole numbers in the 16-bit
// range, so that the scene pass goes from the transform to a projection
// without converting to integers and back.
struct WideViewPoint {
    double viewX;
    double viewY;
    double depth;
};

// Yaw by the heading, roll by the bank, tilt by the pitch. Each step is
// rounded to a 16-bit integer before the next uses it; a depth of 0 becomes 1.
inline WideViewPoint toWideView(const WideBasis& b, int16_t dx, int16_t dy, int16_t dz) {
    // The rounded intermediates are part of the picture: every step works
    // from the 16-bit result of the one before, kept as a whole double.
    const double x = dx, y = dy, z = dz;
    const double x1 = roundBoundedTo16InDouble(x * b.cosHeading - z * b.sinHeading);
    const double z1 = roundBoundedTo16InDouble(z * b.cosHeading + x * b.sinHeading);
    const double x2 = roundBoundedTo16InDouble(x1 * b.cosBank + y * b.sinBank);
    const double y2 = roundBoundedTo16InDouble(y * b.cosBank - x1 * b.sinBank);
    const double depth = roundBoundedTo16InDouble(z1 * b.cosPitch - y2 * b.sinPitch);
    const double y3 = roundBoundedTo16InDouble(y2 * b.cosPitch + z1 * b.sinPitch);
    return WideViewPoint{x2, y3, depth == 0.0 ? 1.0 : depth};
}

// The screen point of a face centre, or nothing when it falls off screen.
// The bounds are inclusive, so x may be 320 and y 200.
inline std::optional<ScreenPoint> projectCentre(const WideViewPoint& p) {
    const double px = roundBoundedInDouble(p.viewX * focalLength / p.depth);
    if (px < -screenCentreX || px > screenCentreX) return std::nullopt;
    const double py = roundBoundedInDouble(p.viewY * focalLength / p.depth);
    if (py < -screenCentreY || py > screenCentreY) return std::nullopt;
    return ScreenPoint{static_cast<int16_t>(px + screenCentreX), static_cast<int16_t>(screenCentreY - py)};
}

// The screen point of a corner, unbounded; behind the eye it comes out
// mirrored through the screen centre.
inline ScreenPoint projectVertex(const WideViewPoint& p) {
    const double x = roundBoundedTo16InDouble(p.viewX * focalLength / p.depth + screenCentreX);
    const double y = roundBoundedTo16InDouble(-(p.viewY / p.depth) * focalLength + screenCentreY);
    return ScreenPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace tarnwick
