#pragma once

#include <cstdint>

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

ViewBasis takeViewBasis(const AngleTables& tables, const FlightState& flight);

}  // namespace tarnwick
