#pragma once

// The captured panel strip as one attribute per pixel, so that a frame puts
// it back with a row copy a row instead of spreading the image's bit planes
// again. It reproduces putImage of the panel image at the strip's corner,
// and is exact because it is made by that putImage, once at start-up.

#include <array>
#include <cstdint>
#include <span>

#include "common/attributes_and_limits.h"

namespace tarnwick {

class RasterDisplay;

constexpr int panelWidth = panelRight - panelLeft + 1;   // 161
constexpr int panelHeight = panelBottom - panelTop + 1;  // 40
using PanelPixels = std::array<uint8_t, panelWidth * panelHeight>;

// The image as the strip's pixels. An image of another size than the
// strip's is a fault of the caller (illegalFunctionCall).
void unpackPanel(std::span<const uint8_t> image, PanelPixels& pixels);
// The strip put back on the drawing page.
void putPanel(RasterDisplay& display, const PanelPixels& panel);

}  // namespace tarnwick
