#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cockpit/shortcuts/frame_overlay.h"
#include "common/attributes_and_limits.h"
#include "drawing/line.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class RasterDisplay;
class FillQueue;

// The window's corners in drawing order; the outline closes back to the
// first. It keeps a margin on every side of the page, so the outside of the
// window is one connected area.
// clang-format off
constexpr std::array<PixelPoint, 8> frameOutline{{
    {59, 29}, {260, 29}, {310, 80}, {310, 185}, {240, 160}, {79, 160}, {9, 185}, {9, 80},
}};
// clang-format on
constexpr std::array<PixelPoint, 2> surroundSeeds{{{10, 10}, {10, 190}}};
// Two parallel lines, a two-column gap, three more: each strut is a band.
constexpr std::array<int16_t, 5> strutOffsets{1, 2, 5, 6, 7};
constexpr float crossbarLeft = 130.0f;
constexpr float crossbarRight = 190.0f;

struct LineEnds {
    PixelPoint from;
    PixelPoint to;
};

// The five lines of one strut pass at offset c: the two struts, upper and
// lower parts, and the crossbar between their knees at row 130 - c / 4.
struct StrutPass {
    LineEnds upperLeft;
    LineEnds upperRight;
    LineEnds lowerLeft;
    LineEnds lowerRight;
    FloatPoint crossbarFrom;
    FloatPoint crossbarTo;
};

StrutPass strutPass(int16_t c);

// The window outline in 15, the solid surround outside it filled in 0 from
// two seeds with the outline as its border, and the two canopy struts in 0,
// over whatever the frame has drawn so far: the three steps below, in turn.
// Outside drawnOver the page holds nothing but the horizon table's sky and
// ground. Where the overlay gives exactly what the steps would draw on this
// page (frameOverlayFits), the frame and the panel strip below it are
// written from it and the result is true; else the steps run.
bool drawCockpitFrame(RasterDisplay& display, FillQueue& queue, const FrameOverlay& overlay, const PixelBox& drawnOver);

void drawFrameOutline(RasterDisplay& display);
// Given a list, the fills add each test that answered "changed" to it.
void fillSurround(RasterDisplay& display, FillQueue& queue, std::vector<FillScan>* changedScans = nullptr);
void drawStruts(RasterDisplay& display);

// The three steps, for the overlay to be made from.
constexpr FrameSteps frameSteps{drawFrameOutline, fillSurround, drawStruts};

}  // namespace tarnwick
