#pragma once

namespace tarnwick {

class RasterDisplay;
struct FrameTables;

void paintFaces(RasterDisplay& display, const FrameTables& frame);

}  // namespace tarnwick
