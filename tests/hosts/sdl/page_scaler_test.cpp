#include "hosts/sdl/page_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tarnwick::sdl {
namespace {

constexpr uint32_t border = 0xFF000000u;

// Colours whose four bytes all differ from one another and from colour to
// colour, so a blend that mixes up bytes or lanes shows.
PixelColours testColours(uint32_t salt = 0) {
    PixelColours colours{};
    for (int a = 0; a < attributeCount; ++a) {
        const uint32_t v = static_cast<uint32_t>(a) * 0x9E3779B1u + salt;
        colours[a] = (v ^ (v >> 13)) * 0x01000193u;
    }
    return colours;
}

// Runs, single pixels and lone rows: every kind of edge the filter meets.
Page testPage() {
    Page page{};
    uint32_t seed = 12345;
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const bool run = (y / 7 + x / 11) % 3 == 0;
            page[pixelIndex(x, y)] = static_cast<uint8_t>(run ? (y / 7) % 16 : (seed >> 16) % 16);
        }
    }
    return page;
}

struct Output {
    int width;
    int height;
    std::vector<uint32_t> pixels;
    Output(int w, int h, uint32_t fillWith = 0x12345678u)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fillWith) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    int pitch() const { return width * 4; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

uint32_t blendBytes(uint32_t a, uint32_t b, int w) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        result |= ((ca * (256 - w) + cb * w + 128) >> 8) << shift;
    }
    return result;
}

// Texel centre sampling of one axis, straight from its definition: the
// texel s falls in, the one after it (clamped) and the weight of that one.
struct Sample {
    int texel, next, weight;
};
Sample sampleAt(int out, int outSize, int texels) {
    // s = (out + 0.5) * texels / outSize - 0.5, times 2 * outSize to stay
    // exact.
    const int64_t twice = (2LL * out + 1) * texels - outSize;
    if (twice <= 0) return {0, std::min(1, texels - 1), 0};
    const int64_t texel = twice / (2LL * outSize);
    if (texel >= texels - 1) return {texels - 1, texels - 1, 0};
    const int64_t rest = twice % (2LL * outSize);
    return {static_cast<int>(texel), static_cast<int>(texel + 1),
            static_cast<int>(std::floor(256.0 * static_cast<double>(rest) / (2.0 * outSize) + 0.5))};
}

// The window's picture one pixel at a time: the page scaled up by the
// multiple with nearest-neighbour, that picture sampled linearly (across,
// then down) over the 4:3 area, the rest border.
Output reference(const Page& page, const PixelColours& colours, int width, int height) {
    Output out(width, height);
    const Layout layout = layoutFor(width, height);
    const Rect& area = layout.area;
    const int m = layout.multiple;
    auto texel = [&](int x, int y) { return colours[page[pixelIndex(x / m, y / m)]]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = out.pixels[static_cast<size_t>(y) * width + x];
            if (x < area.x || x >= area.x + area.w || y < area.y || y >= area.y + area.h) {
                pixel = border;
                continue;
            }
            const Sample sx = sampleAt(x - area.x, area.w, pageWidth * m);
            const Sample sy = sampleAt(y - area.y, area.h, pageHeight * m);
            const uint32_t top = blendBytes(texel(sx.texel, sy.texel), texel(sx.next, sy.texel), sx.weight);
            const uint32_t bottom = blendBytes(texel(sx.texel, sy.next), texel(sx.next, sy.next), sx.weight);
            pixel = blendBytes(top, bottom, sy.weight);
        }
    }
    return out;
}

// Window sizes: whole multiples, odd sizes, pillar- and letterboxed, one
// smaller than the page (the linear pass then shrinks).
// clang-format off
constexpr struct { int w, h; } sizes[] = {
    {320, 240}, {640, 480}, {960, 720}, {1280, 960}, {1000, 700}, {1001, 751},
    {333, 250}, {1920, 1080}, {641, 1000}, {100, 50},
};
// clang-format on

TEST(PageScaler, TapsSampleTexelCentresOfTheRepeatedPage) {
    struct Case {
        int out, outSize, pageSize, multiple;
        Tap tap;
    };
    // clang-format off
    const Case cases[] = {
        {0, 320, 320, 1, {0, 0, 0}},        // one to one: no blending
        {319, 320, 320, 1, {319, 319, 0}},
        {0, 960, 200, 4, {0, 0, 0}},        // 800 rows to 960: the first clamps
        {4, 960, 200, 4, {0, 1, 64}},       // s = 3.25: a quarter of page row 1
        {5, 960, 200, 4, {1, 1, 21}},       // s = 4.08, inside page row 1's repeats
        {959, 960, 200, 4, {199, 199, 0}},  // the last clamps
        {2, 933, 320, 2, {0, 1, 55}},       // 640 columns to 933: s = 1.215
        {0, 66, 320, 1, {1, 2, 237}},       // shrinking: s = 1.924
    };
    // clang-format on
    for (const Case& c : cases) {
        const Tap tap = tapFor(c.out, c.outSize, c.pageSize, c.multiple);
        EXPECT_EQ(tap.first, c.tap.first) << c.out << " of " << c.outSize;
        EXPECT_EQ(tap.second, c.tap.second) << c.out << " of " << c.outSize;
        EXPECT_EQ(tap.weight, c.tap.weight) << c.out << " of " << c.outSize;
    }
}

TEST(PageScaler, DrawsTheSamePictureAsThePixelByPixelReference) {
    const Page page = testPage();
    const PixelColours colours = testColours();
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        PageScaler scaler;
        scaler.setOutput(size.w, size.h);
        Output out(size.w, size.h);
        const std::vector<Rect> written = scaler.draw(page, colours, border, out.bytes(), out.pitch());
        EXPECT_EQ(written, std::vector<Rect>({{0, 0, size.w, size.h}}));
        const Output expected = reference(page, colours, size.w, size.h);
        int wrong = 0;
        for (int y = 0; y < size.h && wrong < 5; ++y) {
            for (int x = 0; x < size.w && wrong < 5; ++x) {
                if (out.at(x, y) == expected.at(x, y)) continue;
                ++wrong;
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << out.at(x, y) << " not "
                              << expected.at(x, y);
            }
        }
    }
}

// Changes a few rows (a lone one, a block, the last) and redraws: the
// output must be what a fresh draw gives, and every row that differs must
// be inside a rectangle reported written.
TEST(PageScaler, RedrawsOnlyTheRowsOfChangedPageRowsAndReportsThem) {
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const PixelColours colours = testColours();
        Page before = testPage();
        PageScaler scaler;
        scaler.setOutput(size.w, size.h);
        Output out(size.w, size.h);
        scaler.draw(before, colours, border, out.bytes(), out.pitch());
        EXPECT_TRUE(scaler.draw(before, colours, border, out.bytes(), out.pitch()).empty());

        Page after = before;
        for (int y : {0, 57, 58, 59, 60, 140, 199}) {
            for (int x = 0; x < pageWidth; x += 3) after[pixelIndex(x, y)] ^= 5;
        }
        const Output old = out;
        const std::vector<Rect> written = scaler.draw(after, colours, border, out.bytes(), out.pitch());
        const Output expected = reference(after, colours, size.w, size.h);
        EXPECT_TRUE(out.pixels == expected.pixels);

        const Rect& area = scaler.layout().area;
        std::vector<bool> inside(static_cast<size_t>(size.h), false);
        for (const Rect& r : written) {
            EXPECT_EQ(r.x, area.x);
            EXPECT_EQ(r.w, area.w);
            for (int y = r.y; y < r.y + r.h; ++y) inside[y] = true;
        }
        int rowsWritten = 0;
        for (int y = 0; y < size.h; ++y) {
            const bool differs = std::memcmp(&old.pixels[static_cast<size_t>(y) * size.w],
                                             &out.pixels[static_cast<size_t>(y) * size.w], 4 * size.w) != 0;
            if (differs) {
                EXPECT_TRUE(inside[y]) << "row " << y << " changed unreported";
            }
            rowsWritten += inside[y];
        }
        // Seven page rows of 200 changed: far from the whole area redone.
        EXPECT_LT(rowsWritten, area.h / 4);
    }
}

// Pages of every texture the view shows (noise, long runs, rows repeated
// down as a face's fill repeats them, stripes one pixel wide), changed from
// draw to draw in short spans, whole rows and lone pixels: each draw, which
// redoes only the spans that changed and blends only where two rows differ,
// gives the picture the pixel-by-pixel reference draws from scratch.
TEST(PageScaler, RedrawsOfVariedPagesMatchTheReferenceDrawFromScratch) {
    uint32_t seed = 99;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    auto varied = [&](int kind) {
        Page page{};
        for (int y = 0; y < pageHeight; ++y) {
            for (int x = 0; x < pageWidth; ++x) {
                uint8_t& p = page[pixelIndex(x, y)];
                switch (kind) {
                case 0: p = static_cast<uint8_t>(next(16)); break;
                case 1: p = static_cast<uint8_t>((x / (1 + y % 13) + y / 9) % 16); break;
                case 2: p = y % 5 == 0 ? static_cast<uint8_t>(next(16)) : page[pixelIndex(x, y - y % 5)]; break;
                default: p = static_cast<uint8_t>(x % 2 == 0 ? y % 16 : 15 - x % 16); break;
                }
            }
        }
        return page;
    };
    const PixelColours colours = testColours(3);
    for (const auto& size : {sizes[1], sizes[4], sizes[5], sizes[6], sizes[8], sizes[9]}) {
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + ", page " + std::to_string(kind));
            Page page = varied(kind);
            PageScaler scaler;
            scaler.setOutput(size.w, size.h);
            Output out(size.w, size.h);
            scaler.draw(page, colours, border, out.bytes(), out.pitch());
            for (int draw = 0; draw < 3; ++draw) {
                for (int edit = 0; edit < 40; ++edit) {
                    const int y = static_cast<int>(next(pageHeight));
                    const int from = static_cast<int>(next(pageWidth));
                    const int length = edit % 4 == 0 ? pageWidth - from : 1 + static_cast<int>(next(8));
                    const auto value = static_cast<uint8_t>(next(16));
                    for (int x = from; x < std::min(pageWidth, from + length); ++x) page[pixelIndex(x, y)] = value;
                }
                scaler.draw(page, colours, border, out.bytes(), out.pitch());
                EXPECT_TRUE(out.pixels == reference(page, colours, size.w, size.h).pixels) << "draw " << draw;
            }
        }
    }
}

TEST(PageScaler, APaletteChangeOrLostPixelsRedrawEverything) {
    const Page page = testPage();
    PageScaler scaler;
    scaler.setOutput(1000, 700);
    Output out(1000, 700);
    scaler.draw(page, testColours(), border, out.bytes(), out.pitch());

    const PixelColours recoloured = testColours(77);
    const std::vector<Rect> written = scaler.draw(page, recoloured, border, out.bytes(), out.pitch());
    const Rect& area = scaler.layout().area;
    EXPECT_EQ(written, std::vector<Rect>({{area.x, area.y, area.w, area.h}}));
    EXPECT_TRUE(out.pixels == reference(page, recoloured, 1000, 700).pixels);

    Output fresh(1000, 700, 0xDEADBEEFu);
    scaler.redrawAll();
    EXPECT_EQ(scaler.draw(page, recoloured, border, fresh.bytes(), fresh.pitch()),
              std::vector<Rect>({{0, 0, 1000, 700}}));
    EXPECT_TRUE(fresh.pixels == out.pixels);

    // A new size is drawn whole too, borders and all.
    scaler.setOutput(641, 1000);
    Output resized(641, 1000, 0xDEADBEEFu);
    scaler.draw(page, recoloured, border, resized.bytes(), resized.pitch());
    EXPECT_TRUE(resized.pixels == reference(page, recoloured, 641, 1000).pixels);
}

// A page whose neighbours differ across and down: (x + 3y) mod 16, so every
// page pixel's edge shows in the output as a change of colour.
Page checkedPage() {
    Page page{};
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x) page[pixelIndex(x, y)] = static_cast<uint8_t>((x + 3 * y) % 16);
    return page;
}

// The runs of equal pixels along a line of the output, and whether any pixel
// in it is blended: none of the page's colours.
struct Runs {
    std::vector<uint32_t> colours;
    std::vector<int> widths;
    bool blended = false;
};
Runs runsAlong(const Output& out, const PixelColours& colours, int x, int y, int dx, int dy, int count) {
    Runs runs;
    for (int i = 0; i < count; ++i, x += dx, y += dy) {
        const uint32_t pixel = out.at(x, y);
        runs.blended |= std::find(colours.begin(), colours.end(), pixel) == colours.end();
        if (!runs.colours.empty() && runs.colours.back() == pixel) {
            ++runs.widths.back();
        } else {
            runs.colours.push_back(pixel);
            runs.widths.push_back(1);
        }
    }
    return runs;
}

// The exact modes' picture of checkedPage, read back as runs: every output
// row inside the area is 320 runs of the multiple across, every column 200 runs of the
// multiple down, in the page's colours in the page's order, nothing blended,
// and only border outside the area.
void expectExactPicture(const Output& out, const Page& page, const PixelColours& colours, const Layout& layout) {
    const Rect& area = layout.area;
    const std::vector<int> across(pageWidth, layout.multiple);
    const std::vector<int> down(pageHeight, layout.multipleDown);
    int faults = 0;
    for (int y = area.y; y < area.y + area.h && faults < 3; ++y) {
        const Runs row = runsAlong(out, colours, area.x, y, 1, 0, area.w);
        const int pageRow = (y - area.y) / layout.multipleDown;
        std::vector<uint32_t> expected(pageWidth);
        for (int x = 0; x < pageWidth; ++x) expected[x] = colours[page[pixelIndex(x, pageRow)]];
        if (row.widths == across && !row.blended && row.colours == expected) continue;
        ++faults;
        ADD_FAILURE() << "row " << y << ": " << row.widths.size() << " runs, first " << row.widths[0]
                      << " wide, blended " << row.blended;
    }
    for (int x = area.x; x < area.x + area.w && faults < 3; ++x) {
        const Runs column = runsAlong(out, colours, x, area.y, 0, 1, area.h);
        if (column.widths == down && !column.blended) continue;
        ++faults;
        ADD_FAILURE() << "column " << x << ": " << column.widths.size() << " runs, first " << column.widths[0]
                      << " tall, blended " << column.blended;
    }
    int borderWrong = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            borderWrong += !inside && out.at(x, y) != border;
        }
    }
    EXPECT_EQ(borderWrong, 0);
}

// clang-format off
constexpr struct { int w, h; } exactSizes[] = {
    {320, 240}, {640, 400}, {1000, 700}, {1280, 960}, {1600, 1200}, {1920, 1080}, {2560, 1440}, {333, 1001},
};
// clang-format on

TEST(PageScaler, TheExactModesRepeatEveryPagePixelByTheMultiplesAndBlendNothing) {
    const Page page = checkedPage();
    const PixelColours colours = testColours();
    for (const ScaleMode mode : {ScaleMode::Integer, ScaleMode::Integer4To3}) {
        for (const auto& size : exactSizes) {
            SCOPED_TRACE(std::string(scaleModeName(mode)) + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            PageScaler scaler;
            scaler.setOutput(size.w, size.h, mode);
            const Layout& layout = scaler.layout();
            ASSERT_FALSE(layout.smooth);
            Output out(size.w, size.h);
            EXPECT_EQ(scaler.draw(page, colours, border, out.bytes(), out.pitch()),
                      std::vector<Rect>({{0, 0, size.w, size.h}}));
            expectExactPicture(out, page, colours, layout);
            if (mode == ScaleMode::Integer) {
                EXPECT_EQ(layout.multiple, layout.multipleDown);
            }
        }
    }
}

// Stripes one page pixel wide, down (each page row one colour) or across.
Page stripedPage(bool rows) {
    Page page{};
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x) page[pixelIndex(x, y)] = static_cast<uint8_t>((rows ? y : x) % 16);
    return page;
}

// Along one line of stripes: the runs of pure colour, one for each page
// pixel in order, and the widest run of blended pixels between two.
struct Soft {
    std::vector<uint32_t> pure;
    int widestBlend = 0;
};
Soft softAlong(const Runs& runs, const PixelColours& colours) {
    Soft soft;
    int blend = 0;
    for (size_t i = 0; i < runs.colours.size(); ++i) {
        const bool isPure = std::find(colours.begin(), colours.end(), runs.colours[i]) != colours.end();
        if (isPure) {
            soft.pure.push_back(runs.colours[i]);
            blend = 0;
        } else {
            blend += runs.widths[i];
            soft.widestBlend = std::max(soft.widestBlend, blend);
        }
    }
    return soft;
}

// The 4:3 stretch in the same terms, once the nearest-neighbour pass has
// a multiple of two or more to work with: every page pixel keeps a run of
// its own colour, with a soft edge of at most one blended pixel on each
// side of it, so at most two between neighbours; none across where the
// area is a whole multiple of the page wide.
TEST(PageScaler, The4By3StretchSoftensOnlyThePagePixelsEdges) {
    const PixelColours colours = testColours();
    std::vector<uint32_t> down(pageHeight), across(pageWidth);
    for (int y = 0; y < pageHeight; ++y) down[y] = colours[y % 16];
    for (int x = 0; x < pageWidth; ++x) across[x] = colours[x % 16];
    for (const auto& size : exactSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        PageScaler scaler;
        scaler.setOutput(size.w, size.h);
        const Rect area = scaler.layout().area;
        const int m = scaler.layout().multiple;
        if (m < 2) continue;
        Output out(size.w, size.h);
        scaler.draw(stripedPage(true), colours, border, out.bytes(), out.pitch());
        const Soft rows = softAlong(runsAlong(out, colours, area.x + area.w / 2, area.y, 0, 1, area.h), colours);
        EXPECT_EQ(rows.pure, down);
        EXPECT_LE(rows.widestBlend, 2);

        scaler.draw(stripedPage(false), colours, border, out.bytes(), out.pitch());
        const Runs row = runsAlong(out, colours, area.x, area.y + area.h / 2, 1, 0, area.w);
        const Soft columns = softAlong(row, colours);
        EXPECT_EQ(columns.pure, across);
        EXPECT_LE(columns.widestBlend, 2);
        if (area.w == pageWidth * m) {
            EXPECT_EQ(row.widths, std::vector<int>(pageWidth, m));
        }
    }
}

// The exact modes keep only the rows that changed too, and a change of
// mode on the same output redraws it all in the new one.
TEST(PageScaler, TheExactModesRedrawChangedRowsAsAFreshDrawWould) {
    const PixelColours colours = testColours();
    const Page before = testPage();
    Page after = before;
    for (int y : {0, 99, 100, 199}) {
        for (int x = 0; x < pageWidth; x += 2) after[pixelIndex(x, y)] ^= 9;
    }
    for (const ScaleMode mode : {ScaleMode::Integer, ScaleMode::Integer4To3}) {
        SCOPED_TRACE(std::string(scaleModeName(mode)));
        PageScaler scaler;
        scaler.setOutput(1920, 1080, mode);
        Output out(1920, 1080);
        scaler.draw(before, colours, border, out.bytes(), out.pitch());
        const std::vector<Rect> written = scaler.draw(after, colours, border, out.bytes(), out.pitch());
        const int m = scaler.layout().multipleDown;
        const Rect& area = scaler.layout().area;
        EXPECT_EQ(written, std::vector<Rect>({{area.x, area.y, area.w, m},
                                              {area.x, area.y + 99 * m, area.w, 2 * m},
                                              {area.x, area.y + 199 * m, area.w, m}}));
        PageScaler fresh;
        fresh.setOutput(1920, 1080, mode);
        Output expected(1920, 1080);
        fresh.draw(after, colours, border, expected.bytes(), expected.pitch());
        EXPECT_TRUE(out.pixels == expected.pixels);
    }

    const Page page = checkedPage();
    PageScaler scaler;
    scaler.setOutput(1600, 1200);
    Output out(1600, 1200);
    scaler.draw(page, colours, border, out.bytes(), out.pitch());
    scaler.setOutput(1600, 1200, ScaleMode::Integer);
    EXPECT_EQ(scaler.draw(page, colours, border, out.bytes(), out.pitch()), std::vector<Rect>({{0, 0, 1600, 1200}}));
    expectExactPicture(out, page, colours, scaler.layout());
}

}  // namespace
}  // namespace tarnwick::sdl
