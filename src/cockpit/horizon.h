#pragma once

#include <cstdint>

namespace tarnwick {

class RasterDisplay;
struct AngleTables;

void drawHorizon(RasterDisplay& display, const AngleTables& tables, int16_t bankAngle,
                 int16_t pitchAngle);

}  // namespace tarnwick
