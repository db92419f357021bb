#include "world/world_data.h"

#include <iterator>

namespace tarnwick {

namespace {

// Five sections, each led by its count. Records carry no separators: their
// lengths follow from the counts inside them.
// clang-format off
constexpr int32_t values[] = {
    // Dials: centre x, centre y, radius, colour attribute.
    4,
    100, 180, 19, 2,
    150, 180, 19, 2,
    200, 185, 10, 3,
    230, 185, 10, 3,

    // Palette: the colour of attributes 1 to 15 in turn; 15 shows the
    // background colour, which hides outlines and text.
    15,
    1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12, 9, 2, 0,

    // Vertices: x, y, z, local to the shape.
    31,
    50, -50, 50,   50, -50, -50,   -50, -50, -50,   -50, -50, 50,  // cube bottom
    50, 50, 50,    50, 50, -50,    -50, 50, -50,    -50, 50, 50,   // cube top
    0, 0, -50,     0, 0, -60,                                       // normal pairs of
    0, 0, 50,      0, 0, 60,                                        // the cube faces:
    50, 0, 0,      60, 0, 0,                                        // base on the face,
    -50, 0, 0,     -60, 0, 0,                                       // tip 10 outside
    0, 50, 0,      0, 60, 0,
    -500, -50, -500,   500, -50, -500,   500, -50, 500,   -500, -50, 500,  // pyramid base
    0, 450, 0,                                                              // pyramid apex
    0, 200, -250,  0, 250, -300,                                    // normal pairs of
    250, 200, 0,   300, 250, 0,                                     // the pyramid sides
    0, 200, 250,   0, 250, 300,
    -250, 200, 0,  -300, 250, 0,

    // Face definitions: n, n corners, normal base, normal tip, colour.
    9,
    4, 5, 6, 7, 8, 17, 18, 7,  // cube top
    4, 1, 2, 6, 5, 13, 14, 8,  // cube sides
    4, 3, 4, 8, 7, 15, 16, 8,
    4, 2, 3, 7, 6, 9, 10, 8,
    4, 1, 4, 8, 5, 11, 12, 8,
    3, 19, 20, 23, 24, 25, 2,  // pyramid sides
    3, 20, 21, 23, 26, 27, 2,
    3, 21, 23, 22, 28, 29, 2,
    3, 22, 19, 23, 30, 31, 2,

    // Objects: x, y, z, k, k face definitions, size. Only the top cube of a
    // stack lists the top face.
    19,
    0, 50, 0, 5, 1, 2, 3, 4, 5, 50,
    200, 50, 0, 5, 1, 2, 3, 4, 5, 50,
    200, 50, 200, 4, 2, 3, 4, 5, 50,
    200, 150, 200, 5, 1, 2, 3, 4, 5, 50,
    0, 50, 400, 4, 2, 3, 4, 5, 50,
    0, 150, 400, 4, 2, 3, 4, 5, 50,
    0, 250, 400, 4, 2, 3, 4, 5, 50,
    0, 350, 400, 5, 1, 2, 3, 4, 5, 50,
    400, 50, 400, 5, 1, 2, 3, 4, 5, 50,
    200, 50, 400, 5, 1, 2, 3, 4, 5, 50,
    600, 50, 400, 4, 2, 3, 4, 5, 50,
    600, 150, 400, 4, 2, 3, 4, 5, 50,
    600, 250, 400, 4, 2, 3, 4, 5, 50,
    600, 350, 400, 5, 1, 2, 3, 4, 5, 50,
    600, 50, 1800, 4, 6, 7, 8, 9, 300,
    2000, 50, 1700, 4, 6, 7, 8, 9, 300,
    3400, 50, 1000, 4, 6, 7, 8, 9, 300,
    3400, 50, -2200, 4, 6, 7, 8, 9, 300,
    3500, 50, -3500, 4, 6, 7, 8, 9, 300,
};
// clang-format on

static_assert(std::size(values) == worldDataLength);

}  // namespace

std::span<const int32_t> worldData() { return values; }

}  // namespace tarnwick
