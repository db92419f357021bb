#pragma once

// The horizon's picture as rows of two stretches each, sky then ground or
// ground then sky, written with two block writes and a copy a row. The rows
// are read off a page the line and the two fills have just drawn, so they
// are that picture exactly; a page with a row of anything else is refused.

#include <array>
#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick {

// A horizon's page as rows of two stretches, either of which may be empty;
// with the bands of whole rows of one attribute at the top and the bottom,
// so that the page is written as two block writes and a copy for each row
// between them.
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

// The page's rows, false unless every row is sky then ground or ground then
// sky.
bool scanHorizonRows(const Page& page, HorizonRows& rows);

// Writes every pixel of the page from the rows.
void writeHorizonRows(Page& page, const HorizonRows& rows);

}  // namespace tarnwick
