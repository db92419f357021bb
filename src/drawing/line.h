#pragma once

#include <cstdint>

namespace tarnwick {

class RasterDisplay;

struct PixelPoint {
    int16_t x = 0;
    int16_t y = 0;
};

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Attribute -1 asks for the foreground attribute 15.
constexpr int16_t foregroundRequest = -1;

void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute);
// Single-precision end points, each coordinate rounded ties-to-even.
void drawLine(RasterDisplay& display, FloatPoint from, FloatPoint to, int16_t attribute);
// A relative end point: each offset is rounded on its own, then added to from.
void drawLineBy(RasterDisplay& display, PixelPoint from, FloatPoint offset, int16_t attribute);

// Moves the end points of a line onto the page, from first; false when no
// part of the line is to be drawn. On true both points lie on the page.
bool clipLine(PixelPoint& from, PixelPoint& to);

}  // namespace tarnwick
