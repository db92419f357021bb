#include "cockpit/horizon.h"

namespace tarnwick {

void drawHorizon(RasterDisplay&, const AngleTables&, int16_t, int16_t) {}

}  // namespace tarnwick
