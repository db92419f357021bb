#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {

// A picture as rows of RGBA bytes, 4 to a pixel, top row first.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes a PNG file's bytes held in memory, of any colour type, as RGBA.
// False when they are not a PNG that can be read.
bool readPngBytes(const uint8_t* bytes, size_t size, RgbaPicture& picture);

}  // namespace tarnwick
