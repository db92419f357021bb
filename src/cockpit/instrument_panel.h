#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

class RasterDisplay;
struct AngleTables;
struct ViewBasis;
struct WorldTables;

// The captured panel strip in the display's image layout: 1801 16-bit words.
using PanelImage = std::array<uint8_t, 3602>;

void buildPanel(RasterDisplay& display, const WorldTables& world, const AngleTables& tables,
                PanelImage& panel);
void drawPanel(RasterDisplay& display, const PanelImage& panel, const WorldTables& world,
               const ViewBasis& basis);

}  // namespace tarnwick
