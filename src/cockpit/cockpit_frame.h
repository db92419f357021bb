#pragma once

namespace tarnwick {

class RasterDisplay;

void drawCockpitFrame(RasterDisplay& display);

}  // namespace tarnwick
