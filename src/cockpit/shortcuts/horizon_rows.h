#pragma once

// The horizon's picture as rows of two stretches each: what drawHorizon's
// line and two fills leave on a cleared page, written with two block writes
// and a copy a row. It is exact because it starts from the line's own
// pixels, drawn by drawLine, and on a cleared page each fill holds exactly
// the part of the page off the line that its seed lies in: the parts are
// found column by column, where the line splits each column into at most
// two pieces. A figure whose picture is not two stretches a row, or where a
// fill would leave a pixel 0, is refused and left to the fills. Why the
// parts are the fills' reach: docs/horizon-rows.md.

#include <array>
#include <cstdint>

#include "display/raster_display.h"
#include "drawing/line.h"

namespace tarnwick {

// The horizon as drawHorizon draws it on a cleared page: the line from
// `from` to `to` in the ground attribute, the ground fill from groundSeed
// (its border the ground, so it merges with the line), then the sky fill
// from skySeed, stopping at the ground.
struct HorizonFigure {
    PixelPoint from;
    PixelPoint to;
    PixelPoint groundSeed;
    PixelPoint skySeed;
};

// A horizon's page as rows of two stretches, sky then ground or ground then
// sky, either of which may be empty; with the bands of whole rows of one
// attribute at the top and the bottom, so that the page is written as two
// block writes and a copy for each row between them.
struct HorizonRows {
    static constexpr uint16_t startsWithSky = 0x8000;
    static constexpr uint16_t splitBits = 0x01FF;

    // Per row: the column where the second attribute starts (320 when the
    // row is all one), and in the top bit whether the row starts with sky.
    std::array<uint16_t, pageHeight> rows{};
    // Rows 0 to top - 1 are wholly topAttribute, rows bottom to 199 wholly
    // bottomAttribute; top <= bottom.
    int16_t top = 0;
    int16_t bottom = pageHeight;
    uint8_t topAttribute = 0;
    uint8_t bottomAttribute = 0;
};

// The rows the figure leaves on a cleared page, worked out from the line's
// pixels alone; false where the fills would leave a pixel 0 or a row of
// more than two stretches, as for a line through a seed. The line is drawn
// on the display's drawing page (which the rows, once written, cover) and
// noted in the record, which is only borrowed.
bool traceHorizonRows(RasterDisplay& display, LineRecord& record, const HorizonFigure& figure, HorizonRows& rows);

// Writes every pixel of the page from the rows.
void writeHorizonRows(Page& page, const HorizonRows& rows);

}  // namespace tarnwick
