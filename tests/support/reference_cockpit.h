#pragma once

#include <cstdint>

#include "cockpit/instrument_panel.h"

namespace tarnwick {
class FillQueue;
class RasterDisplay;
struct AngleTables;
struct ViewBasis;
struct WorldTables;
}  // namespace tarnwick

namespace tarnwick::testing {

// The cockpit's steps as the plain rules draw them, with none of the
// shortcuts: what the tests hold the steps the program runs to.

// The horizon line and its two fills (needs a cleared page).
void referenceHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                      int16_t pitchAngle);
// The window outline, the surround fills and the struts.
void referenceCockpitFrame(RasterDisplay& display, FillQueue& queue);
// The panel image put back at the strip's corner, then the needle.
void referencePanel(RasterDisplay& display, const PanelImage& panel, const WorldTables& world, const ViewBasis& basis);

}  // namespace tarnwick::testing
