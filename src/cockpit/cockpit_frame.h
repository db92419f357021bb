#pragma once

#include <array>
#include <cstdint>

#include "common/attributes_and_limits.h"
#include "drawing/line.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class RasterDisplay;
class FillQueue;
struct FrameOverlay;

// The window's corners in drawing order; the outline closes back to the
// first. It keeps a margin on every side of the page, so the outside of the
// window is one connected area.
constexpr std::array<PixelPoint, 8> frameOutline{{
    {59, 29}, {260, 29}, {310, 80}, {310, 185}, {240, 160}, {79, 160}, {9, 185}, {9, 80},
}};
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

// The window outline, the solid surround outside it and the two canopy
// struts, over whatever the frame has drawn so far.
void drawCockpitFrame(RasterDisplay& display, FillQueue& queue);
// The same picture, written from the overlay when the page is one on which
// the fills are sure to reach what they reach on any other
// (frameOverlayFits), else drawn as above. Outside drawnOver the page may be
// known to hold nothing but sky and ground.
void drawCockpitFrame(RasterDisplay& display, FillQueue& queue, const FrameOverlay& overlay,
                      const PixelBox& drawnOver = wholePage);
// The same picture for any page, drawn the long way but for the outline and
// the struts, written from the overlay's lines (drawn where it has none).
void drawCockpitFrameByFills(RasterDisplay& display, FillQueue& queue, const FrameOverlay& overlay);

// The three steps of drawCockpitFrame, in their order: the overlay is made
// from them.
void drawFrameOutline(RasterDisplay& display);
void fillSurround(RasterDisplay& display, FillQueue& queue);
void drawStruts(RasterDisplay& display);

}  // namespace tarnwick
