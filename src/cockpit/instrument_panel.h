#pragma once

#include <array>
#include <cstdint>

#include "common/attributes_and_limits.h"

namespace tarnwick {

class RasterDisplay;
struct AngleTables;
struct ViewBasis;
struct WorldTables;

// The captured panel strip (panelLeft to panelBottom) in the display's
// image layout.
using PanelImage = std::array<uint8_t, panelImageBytes>;

constexpr int16_t tickSpacing = 20;  // degrees between tick dots
constexpr int16_t tickInset = 4;     // tick dots lie this far inside the rim
constexpr int16_t needleAttribute = 1;
constexpr float needleDivisor = 2.0f;  // the needle is half the dial's radius long

// Draws every dial dot by dot over whatever the page holds (it is not
// cleared), then captures the panel rectangle into the image. Once, at
// start-up.
void buildPanel(RasterDisplay& display, const WorldTables& world, const AngleTables& tables, PanelImage& panel);
// Puts the captured panel back over the frame, unless the frame's overlay
// has written the strip already, and draws the heading needle.
void drawPanel(RasterDisplay& display, const PanelImage& panel, const WorldTables& world, const ViewBasis& basis,
               bool stripWritten = false);

}  // namespace tarnwick
