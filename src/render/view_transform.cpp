#include "render/view_transform.h"

#include "common/angle_tables.h"
#include "common/conversions.h"
#include "flight/flight_state.h"

namespace tarnwick {

namespace {

constexpr int32_t screenCentreX = 160;
constexpr int32_t screenCentreY = 100;

}  // namespace

ViewBasis takeViewBasis(const AngleTables& tables, const FlightState& flight) {
    return ViewBasis{
        tables.cosTable[flight.heading], tables.sinTable[flight.heading],
        tables.cosTable[flight.bankAngle], tables.sinTable[flight.bankAngle],
        tables.cosTable[flight.pitchAngle], tables.sinTable[flight.pitchAngle],
    };
}

ViewPoint toView(const ViewBasis& b, int16_t dx, int16_t dy, int16_t dz) {
    // The rounded intermediates are part of the picture: every step works
    // from the 16-bit result of the one before.
    const double x = dx, y = dy, z = dz;
    const int16_t x1 = roundTo16(x * b.cosHeading - z * b.sinHeading);
    const int16_t z1 = roundTo16(z * b.cosHeading + x * b.sinHeading);
    const int16_t x2 = roundTo16(double(x1) * b.cosBank + y * b.sinBank);
    const int16_t y2 = roundTo16(y * b.cosBank - double(x1) * b.sinBank);
    int16_t depth = roundTo16(double(z1) * b.cosPitch - double(y2) * b.sinPitch);
    const int16_t y3 = roundTo16(double(y2) * b.cosPitch + double(z1) * b.sinPitch);
    if (depth == 0) depth = 1;
    return ViewPoint{x2, y3, depth};
}

std::optional<ScreenPoint> projectCentre(const ViewPoint& p) {
    const int32_t px = roundTo32(double(p.viewX) * focalLength / p.depth);
    if (px < -screenCentreX || px > screenCentreX) return std::nullopt;
    const int32_t py = roundTo32(double(p.viewY) * focalLength / p.depth);
    if (py < -screenCentreY || py > screenCentreY) return std::nullopt;
    return ScreenPoint{static_cast<int16_t>(px + screenCentreX),
                       static_cast<int16_t>(screenCentreY - py)};
}

ScreenPoint projectVertex(const ViewPoint& p) {
    const double depth = p.depth;
    const int16_t x = roundTo16(double(p.viewX) * focalLength / depth + screenCentreX);
    const int16_t y = roundTo16(-(double(p.viewY) / depth) * focalLength + screenCentreY);
    return ScreenPoint{x, y};
}

}  // namespace tarnwick
