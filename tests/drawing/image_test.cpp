/*
 * Captures rectangles of the drawing page into byte buffers with captureRect and puts them back
 * with putImage, comparing the bytes or pixels with values worked out by hand or kept from before.
 * A buffer starts with width and height as 16-bit numbers, low byte first; then each row follows
 * as four planes of one bit a pixel, each plane padded to whole bytes. putImage takes the size
 * from that header, so a capture has to fill the buffer first. Bad rectangles, places, buffer
 * sizes and actions must throw IllegalFunctionCall.
 */
#include "drawing/image.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "support/picture.h"

namespace tarnwick {
namespace {

class Image : public ::testing::Test {
protected:
    void SetUp() override { display.setMode(); }
    RasterDisplay display;
};

TEST_F(Image, CaptureLaysOutPlanesMostSignificantBitLeftmost) {
    // Ten pixels wide: two bytes per plane, the last six bits of each zero.
    // clang-format off
    const Picture strip = {
        "1248#.....",
        "........#3",
    };
    // clang-format on
    drawPicture(display, strip, 20, 30);
    // Filled with 0xAA so that a byte or padding bit the capture leaves unwritten shows up in the
    // comparison.
    std::vector<uint8_t> image(rasterImageBytes(10, 2), 0xAA);
    // The corners come lower right first; the capture has to sort them itself.
    captureRect(display, 29, 31, 20, 30, image);
    // clang-format off
    const std::vector<uint8_t> expected = {
        10, 0, 2, 0,
        // row 0: plane 0 has pixels 0 and 4, plane 1 pixels 1 and 4, ...
        0x88, 0x00, 0x48, 0x00, 0x28, 0x00, 0x18, 0x00,
        // row 1: 15 at pixel 8, 3 at pixel 9
        0x00, 0xC0, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x80,
    };
    // clang-format on
    EXPECT_EQ(image, expected);
}

TEST_F(Image, PanelStripTakes3364Bytes) {
    // 161 pixels need 21 bytes a plane, so 4 + 40 * 4 * 21 = 3364.
    EXPECT_EQ(rasterImageBytes(161, 40), 3364);
    std::vector<uint8_t> image(3364);
    captureRect(display, 80, 160, 240, 199, image);
    EXPECT_EQ(image[0] | image[1] << 8, 161);
    EXPECT_EQ(image[2] | image[3] << 8, 40);
    std::vector<uint8_t> tooSmall(3363);
    EXPECT_THROW(captureRect(display, 80, 160, 240, 199, tooSmall), IllegalFunctionCall);
}

TEST_F(Image, CaptureThenPutRestoresTheRectangle) {
    std::mt19937 random(160);
    for (uint8_t& pixel : display.drawing()) pixel = static_cast<uint8_t>(random() % 16);
    const Page original = display.drawing();
    struct Rect {
        int16_t x1, y1, x2, y2;
    };
    // The panel strip, the whole page, a single pixel, and a rectangle given from its lower right
    // corner.
    constexpr Rect rects[] = {{80, 160, 240, 199}, {0, 0, 319, 199}, {7, 3, 7, 3}, {300, 10, 291, 2}};
    for (const Rect& r : rects) {
        // More than the largest case needs (the whole page takes 4 + 200 * 4 * 40 = 32004), so
        // surplus bytes must be accepted too.
        std::vector<uint8_t> image(3364 * 20);
        captureRect(display, r.x1, r.y1, r.x2, r.y2, image);
        display.clearPage();
        putImage(display, std::min(r.x1, r.x2), std::min(r.y1, r.y2), image, putReplace);
        for (int y = 0; y < pageHeight; ++y) {
            for (int x = 0; x < pageWidth; ++x) {
                const bool inside = x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) &&
                                    y >= std::min(r.y1, r.y2) && y <= std::max(r.y1, r.y2);
                ASSERT_EQ(display.drawing()[pixelIndex(x, y)], inside ? original[pixelIndex(x, y)] : 0)
                    << x << ',' << y;
            }
        }
        // The page now holds only the rectangle put back; the next case needs the full picture
        // again.
        display.drawing() = original;
    }
}

TEST_F(Image, PutReplacesWhateverWasThere) {
    drawPicture(display, Picture{"##", "##"}, 0, 0);
    std::vector<uint8_t> image(rasterImageBytes(2, 2));
    captureRect(display, 0, 0, 1, 1, image);
    drawPicture(display, Picture{"12", "34"}, 5, 5);
    putImage(display, 5, 5, image, putReplace);
    EXPECT_EQ(readPicture(display, 4, 4, 4, 4), (Picture{"....", ".##.", ".##.", "...."}));
    // Now the image has zeros in it, which must overwrite the 15s left by the first put.
    drawPicture(display, Picture{"1.", ".2"}, 0, 0);
    captureRect(display, 0, 0, 1, 1, image);
    putImage(display, 5, 5, image, putReplace);
    EXPECT_EQ(readPicture(display, 5, 5, 2, 2), (Picture{"1.", ".2"}));
}

TEST_F(Image, ArgumentsOutsideTheirRangesAreFatal) {
    std::vector<uint8_t> panel(3364);
    captureRect(display, 80, 160, 240, 199, panel);
    // Captures not wholly on the page, and buffers too small.
    struct Capture {
        int16_t x1, y1, x2, y2;
        // The buffer's size: 8 by 1 pixels need 8 bytes and 9 by 2 need 20, so 7 and 19 are each
        // one short.
        size_t bytes;
    };
    // clang-format off
    constexpr Capture captures[] = {
        {-1, 0, 10, 10, 4000}, {0, -1, 10, 10, 4000}, {310, 0, 320, 10, 4000},
        {0, 190, 10, 200, 4000}, {-32768, -32768, 32767, 32767, 100000},
        {0, 0, 7, 0, 7}, {0, 0, 8, 1, 19},
    };
    // clang-format on
    for (const Capture& c : captures) {
        std::vector<uint8_t> image(c.bytes);
        EXPECT_THROW(captureRect(display, c.x1, c.y1, c.x2, c.y2, image), IllegalFunctionCall)
            << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2;
    }
    // Puts reaching past an edge, or starting before one.
    struct Put {
        int16_t x, y;
    };
    // The panel is 161 by 40: from column 160 it would end at 321, from row 161 at 201, each one
    // past the page.
    constexpr Put puts[] = {{160, 160}, {80, 161}, {-1, 160}, {80, -1}, {32767, 0}, {0, 32767}};
    for (const Put& p : puts)
        EXPECT_THROW(putImage(display, p.x, p.y, panel, putReplace), IllegalFunctionCall) << p.x << ',' << p.y;
    putImage(display, 159, 160, panel, putReplace);  // the last column that still fits
    // Buffers shorter than their header says, and actions other than replace.
    EXPECT_THROW(putImage(display, 0, 0, std::span(panel).first(3363), putReplace), IllegalFunctionCall);
    // Three bytes do not even hold the four-byte header.
    EXPECT_THROW(putImage(display, 0, 0, std::span(panel).first(3), putReplace), IllegalFunctionCall);
    for (int16_t action : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{4}, int16_t{-1}})
        EXPECT_THROW(putImage(display, 0, 0, panel, action), IllegalFunctionCall) << action;
}

}  // namespace
}  // namespace tarnwick
