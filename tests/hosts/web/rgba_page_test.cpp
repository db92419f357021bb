/*
 * Fills a page with attribute numbers, converts it with pageToRgba under a rearranged palette and
 * compares three single pixels as red, green, blue and alpha.
 */
#include "hosts/web/rgba_page.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::web {
namespace {

TEST(RgbaPage, EachPixelGoesThroughThePaletteIntoOpaqueRgba) {
    auto page = std::make_unique<Page>();
    page->fill(0);
    (*page)[pixelIndex(1, 0)] = 13;
    (*page)[pixelIndex(319, 199)] = 15;
    Palette palette{};
    for (int a = 0; a < attributeCount; ++a) palette[a] = static_cast<uint8_t>(a);
    // From here three entries leave the identity mapping, so a conversion that took the attribute
    // itself for the colour would give a wrong answer at each pixel checked.
    palette[13] = 9;  // light blue
    palette[15] = 0;  // attribute 15 shown as black
    palette[0] = 6;   // the background brown
    auto rgba = std::make_unique<RgbaPage>();
    pageToRgba(*page, palette, *rgba);

    auto at = [&](int x, int y) {
        const uint8_t* p = &(*rgba)[pixelIndex(x, y) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{0xAA, 0x55, 0x00, 255}));
    EXPECT_EQ(at(1, 0), (std::array<int, 4>{0x55, 0x55, 0xFF, 255}));
    EXPECT_EQ(at(319, 199), (std::array<int, 4>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace tarnwick::web
