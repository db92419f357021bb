#include "cockpit/instrument_panel.h"

namespace tarnwick {

void buildPanel(RasterDisplay&, const WorldTables&, const AngleTables&, PanelImage&) {}
void drawPanel(RasterDisplay&, const PanelImage&, const WorldTables&, const ViewBasis&) {}

}  // namespace tarnwick
