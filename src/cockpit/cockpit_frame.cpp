#include "cockpit/cockpit_frame.h"

namespace tarnwick {

void drawCockpitFrame(RasterDisplay&) {}

}  // namespace tarnwick
