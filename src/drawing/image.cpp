/*
 * Copies a rectangle of the drawing page into a byte image and writes such an image back. Both
 * directions share one layout: width and height, low byte first, then for each row the planes 0 to
 * 3 one after another, each padded to whole bytes. Capture gathers the bits pixel by pixel, while
 * putting back expands eight pixels at once through a table built at compile time.
 */
#include "drawing/image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"

namespace tarnwick {

namespace {

constexpr int imageHeaderBytes = 4;
constexpr int planeCount = 4;

int planeBytes(int width) { return (width + 7) / 8; }

static_assert(std::endian::native == std::endian::little,
              "a plane byte is spread into eight pixels of one little-endian word");

// Plane byte -> eight pixels holding its bits, the most significant bit in
// the leftmost pixel: the panel is put back every frame, eight pixels at a
// time.
constexpr auto spreadBits = [] {
    std::array<uint64_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        for (int i = 0; i < 8; ++i) {
            // The leftmost pixel is the lowest byte of the word, so 0xA0 (bits 7 and 5) sets bytes
            // 0 and 2 and gives 0x10001.
            if (v & (0x80 >> i)) table[v] |= uint64_t{1} << (8 * i);
        }
    }
    return table;
}();

}  // namespace

void captureRect(const RasterDisplay& display, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 std::span<uint8_t> image) {
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int right = std::max(x1, x2);
    const int bottom = std::max(y1, y2);
    // With the corners sorted, these two being on the page puts the whole rectangle on it.
    if (!onPage(left, top) || !onPage(right, bottom)) illegalFunctionCall();
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int bytes = rasterImageBytes(width, height);
    if (image.size() < static_cast<size_t>(bytes)) illegalFunctionCall();

    image[0] = static_cast<uint8_t>(width & 0xFF);
    image[1] = static_cast<uint8_t>(width >> 8);
    image[2] = static_cast<uint8_t>(height & 0xFF);
    image[3] = static_cast<uint8_t>(height >> 8);
    // Bits past the last pixel of a plane row stay 0.
    std::fill(image.begin() + imageHeaderBytes, image.begin() + bytes, uint8_t{0});

    const Page& page = display.drawing();
    const int stride = planeBytes(width);
    uint8_t* out = image.data() + imageHeaderBytes;
    for (int row = 0; row < height; ++row, out += planeCount * stride) {
        const uint8_t* pixel = &page[pixelIndex(left, top + row)];
        for (int i = 0; i < width; ++i) {
            // Pixel 10 of a row with attribute 5 sets bit 0x20 of byte 1 in planes 0 and 2.
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
            for (int p = 0; p < planeCount; ++p) {
                if (pixel[i] & (1 << p)) out[p * stride + (i >> 3)] |= bit;
            }
        }
    }
}

void putImage(RasterDisplay& display, int16_t x, int16_t y, std::span<const uint8_t> image, int16_t action) {
    // Replace is the only action the system uses; any other is refused.
    if (action != putReplace) illegalFunctionCall();
    if (image.size() < static_cast<size_t>(imageHeaderBytes)) illegalFunctionCall();
    const int width = image[0] | (image[1] << 8);
    const int height = image[2] | (image[3] << 8);
    const int64_t bytes = imageHeaderBytes + int64_t{height} * planeCount * planeBytes(width);
    if (static_cast<int64_t>(image.size()) < bytes) illegalFunctionCall();
    // An image that would stick out is refused whole, not clipped, before any pixel is written.
    if (x < 0 || y < 0 || x + width > pageWidth || y + height > pageHeight) illegalFunctionCall();

    Page& page = display.drawing();
    const int stride = planeBytes(width);
    const uint8_t* in = image.data() + imageHeaderBytes;
    for (int row = 0; row < height; ++row, in += planeCount * stride) {
        uint8_t* pixel = page.data() + pixelIndex(x, y + row);
        for (int b = 0; b < stride; ++b) {
            // Each spread byte is 0 or 1, so a shift of up to 3 stays inside its pixel and the
            // four planes join into an attribute from 0 to 15.
            const uint64_t eight = spreadBits[in[b]] | spreadBits[in[stride + b]] << 1 |
                                   spreadBits[in[2 * stride + b]] << 2 | spreadBits[in[3 * stride + b]] << 3;
            if (8 * b + 8 <= width) {
                std::memcpy(pixel + 8 * b, &eight, sizeof eight);
            } else {
                // At width 10 the second byte holds only 2 pixels; copying just those keeps the
                // page to the right of the image unchanged.
                std::memcpy(pixel + 8 * b, &eight, static_cast<size_t>(width - 8 * b));
            }
        }
    }
}

}  // namespace tarnwick
