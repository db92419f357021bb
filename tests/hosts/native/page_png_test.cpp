/*
 * Writes pages with writePagePng and reads them back through libpng directly, so that the writer
 * is checked against an independent decoder. Each pixel must be the standard colour that the
 * palette gives for its attribute. A second test sends the output to a full device and expects a
 * plain failure with nothing printed, and an error text from openPagePng.
 */
#include "hosts/native/page_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "hosts/shared/page_colours.h"

namespace tarnwick {
namespace {

// The file's pixels as RGB rows, with its size; empty when libpng cannot
// read it as an 8-bit RGB image.
std::vector<png_byte> readRgb(std::FILE* file, png_uint_32& width, png_uint_32& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> pixels;
    // libpng reports errors by jumping back here, where setjmp then returns non-zero. It has to be
    // set before the reading calls below, or an error in them would have nowhere to return to.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    pixels.resize(static_cast<size_t>(width) * height * 3);
    // Rows are packed without padding, three bytes a pixel, so row y begins at y * width * 3.
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &pixels[y * width * 3], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

TEST(PagePng, EveryPixelIsItsAttributeThroughThePalette) {
    auto page = std::make_unique<Page>();
    // The attribute changes along both axes, so swapped or shifted rows show up: x = 14, y = 1
    // gives 2 + 3 = 5.
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x) (*page)[pixelIndex(x, y)] = static_cast<uint8_t>((x / 7 + y * 3) % 16);
    // A palette that moves every attribute, as the world's palette does.
    Palette palette{};
    // As 5 and 16 share no factor, the 16 values stay distinct: 0 goes to 3, 1 to 8, 2 to 13.
    for (int a = 0; a < attributeCount; ++a) palette[a] = static_cast<uint8_t>((a * 5 + 3) % 16);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(writePagePng(file, *page, palette));
    std::rewind(file);
    png_uint_32 width = 0, height = 0;
    const std::vector<png_byte> rgb = readRgb(file, width, height);
    std::fclose(file);
    ASSERT_EQ(width, static_cast<png_uint_32>(pageWidth));
    ASSERT_EQ(height, static_cast<png_uint_32>(pageHeight));
    ASSERT_EQ(rgb.size(), static_cast<size_t>(pagePixels) * 3);

    for (int i = 0; i < pagePixels; ++i) {
        const uint32_t expected = standardColours[palette[(*page)[i]]];
        // Packs the three bytes as 0xRRGGBB, the form the standard colours are compared in.
        const uint32_t got = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
        ASSERT_EQ(got, expected) << "pixel " << i % pageWidth << ',' << i / pageWidth;
    }
}

TEST(PagePng, AStreamThatRefusesTheBytesIsAFailureToldOnceByTheCaller) {
    auto page = std::make_unique<Page>();
    page->fill(0);
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full";
    ::testing::internal::CaptureStderr();
    // stdio may hold a small file in its buffer, so the refusal has to be noticed before the
    // function returns and not left to fclose.
    EXPECT_FALSE(writePagePng(full, *page, Palette{}));
    std::fclose(full);
    // libpng's own "libpng error: Write Error" would be a second line.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    AtomicFile file;
    std::string error;
    // The reason must already be in error when openPagePng returns; no commit follows here.
    EXPECT_FALSE(openPagePng(file, "/dev/full", *page, Palette{}, AtomicFile::Sync::OnCommit, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace tarnwick
