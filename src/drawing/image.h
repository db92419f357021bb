#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

class RasterDisplay;

constexpr int16_t putReplace = 3;

// Bytes of a RasterImage of the given size: a 4-byte header, then per row
// four bit planes of ceil(width / 8) bytes each.
constexpr int rasterImageBytes(int width, int height) { return 4 + height * 4 * ((width + 7) / 8); }

void captureRect(const RasterDisplay& display, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 std::span<uint8_t> image);
void putImage(RasterDisplay& display, int16_t x, int16_t y, std::span<const uint8_t> image, int16_t action);

}  // namespace tarnwick
