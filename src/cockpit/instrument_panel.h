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

constexpr int panelWidth = panelRight - panelLeft + 1;   // 161
constexpr int panelHeight = panelBottom - panelTop + 1;  // 40
// The same strip as one attribute per pixel, rows from the top: what the
// frame copies back, row by row, instead of spreading the bit planes again.
using PanelPixels = std::array<uint8_t, panelWidth * panelHeight>;

constexpr int16_t tickSpacing = 20;  // degrees between tick dots
constexpr int16_t tickInset = 4;     // tick dots lie this far inside the rim
constexpr int16_t needleAttribute = 1;
constexpr float needleDivisor = 2.0f;  // the needle is half the dial's radius long
constexpr int16_t needleDial = 2;

// Draws every dial dot by dot over whatever the page holds (it is not
// cleared), then captures the panel rectangle into the image. Once, at
// start-up.
void buildPanel(RasterDisplay& display, const WorldTables& world, const AngleTables& tables,
                PanelImage& panel);
// The captured image as attributes, once at start-up. An image of another
// size than the strip's is a fault of the caller (illegalFunctionCall).
void unpackPanel(const PanelImage& panel, PanelPixels& pixels);
// Puts the panel back over the frame and draws the heading needle: the two
// steps below, in turn.
void drawPanel(RasterDisplay& display, const PanelPixels& panel, const WorldTables& world,
               const ViewBasis& basis);
void putPanel(RasterDisplay& display, const PanelPixels& panel);
void drawNeedle(RasterDisplay& display, const WorldTables& world, const ViewBasis& basis);

}  // namespace tarnwick
