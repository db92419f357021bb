#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

// The project's own 8x8 font for ASCII 32 to 126. Each glyph is eight rows
// from the top; the most significant bit of a row is its leftmost pixel.
using Glyph = std::array<uint8_t, 8>;

// The glyph of c; characters outside 32 to 126 draw as a blank cell.
const Glyph& glyphFor(char c);

}  // namespace tarnwick
