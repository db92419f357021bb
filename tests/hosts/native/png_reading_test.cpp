/*
 * Feeds PNG files made by writePagePng to readPngBytes and compares the RGBA result with the page
 * they came from. The round trip checks size, colour and an alpha of 255, which the RGB file does
 * not hold itself. Empty, foreign and truncated input must be refused.
 */
#include "hosts/native/png_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "hosts/native/page_png.h"
#include "hosts/shared/page_colours.h"

namespace tarnwick {
namespace {

// A page's PNG file, as the screenshots write it (RGB, no alpha).
std::vector<uint8_t> pagePngBytes(const Page& page, const Palette& palette) {
    std::FILE* file = std::tmpfile();
    if (!file) return {};
    std::vector<uint8_t> bytes;
    if (writePagePng(file, page, palette)) {
        std::rewind(file);
        // c is an int so that a byte of 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    }
    std::fclose(file);
    return bytes;
}

TEST(PngReading, AnRgbFileComesBackAsItsPixelsOpaque) {
    auto page = std::make_unique<Page>();
    for (int i = 0; i < pagePixels; ++i) (*page)[i] = static_cast<uint8_t>((i / 5 + i / pageWidth) % 16);
    Palette palette{};
    // Reverses the attributes, 0 to 15 and 15 to 0, so a reader or writer that skipped the palette
    // would give wrong colours.
    for (int a = 0; a < attributeCount; ++a) palette[a] = static_cast<uint8_t>(15 - a);
    const std::vector<uint8_t> bytes = pagePngBytes(*page, palette);
    ASSERT_FALSE(bytes.empty());

    RgbaPicture picture;
    ASSERT_TRUE(readPngBytes(bytes.data(), bytes.size(), picture));
    ASSERT_EQ(picture.width, pageWidth);
    ASSERT_EQ(picture.height, pageHeight);
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(pagePixels) * 4);
    // The palette is already worked in here, so the table is indexed by the page's raw attribute.
    const AttributeColours colours = attributeColours(palette);
    for (int i = 0; i < pagePixels; ++i) {
        const uint8_t* p = &picture.pixels[static_cast<size_t>(i) * 4];
        const uint32_t got = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        ASSERT_EQ(got, colours[(*page)[i]]) << "pixel " << i % pageWidth << ',' << i / pageWidth;
        ASSERT_EQ(p[3], 255) << "pixel " << i % pageWidth << ',' << i / pageWidth;
    }
}

TEST(PngReading, BytesThatAreNoWholePngAreRefused) {
    auto page = std::make_unique<Page>();
    page->fill(3);
    const std::vector<uint8_t> whole = pagePngBytes(*page, Palette{});
    // More than 16 bytes means that the half used below still holds the whole 8-byte PNG
    // signature, and is refused for what is missing after it.
    ASSERT_GT(whole.size(), 16u);
    const std::vector<uint8_t> garbage(64, 0x5A);
    struct Case {
        const char* what;
        const uint8_t* bytes;
        size_t size;
    };
    const Case cases[] = {
        {"nothing", whole.data(), 0},
        {"not a PNG", garbage.data(), garbage.size()},
        {"cut short", whole.data(), whole.size() / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RgbaPicture picture;
        EXPECT_FALSE(readPngBytes(c.bytes, c.size, picture));
    }
}

}  // namespace
}  // namespace tarnwick
