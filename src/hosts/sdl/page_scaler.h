#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/raster_display.h"
#include "hosts/sdl/presentation.h"

namespace tarnwick::sdl {

// The pixel value each attribute shows as, in the output's own 32-bit
// format. The scaler blends the four bytes of a pixel one by one, so any
// format whose channels are whole bytes will do, in any order.
using PixelColours = std::array<uint32_t, attributeCount>;

// One output position's two source taps, in page pixels, and the weight of
// the second in 256ths.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

// Where output position `out` of `outSize` samples a line of `pageSize`
// page pixels, each repeated `multiple` times: the linear filter over the
// repeated pixels with texel centres, as GL samples a texture,
//     s = (out + 0.5) * pageSize * multiple / outSize - 0.5,
// clamped to the first and last texel, the weight of the texel after s its
// fraction rounded to 256ths (halves up). Exact, in integers.
Tap tapFor(int out, int outSize, int pageSize, int multiple);

// Puts the page on a 32-bit pixel buffer the way the window shows it: each
// page pixel repeated by the layout's whole multiples, that picture filtered
// linearly to the layout's area, the rest of the output in the border
// colour. Each channel of a blended pixel is (a * (256 - w) + b * w + 128)
// >> 8, done across a row first and then down the column, rounding after
// each. In the exact modes the repeated picture is the area's size, every
// tap falls on a texel's centre with no weight, and nothing is blended.
//
// It keeps what it drew: a draw after the first redoes only the output rows
// whose page rows changed (or everything after a palette change or
// redrawAll), so the cockpit surround and the panel, which rarely change,
// cost nothing once drawn. Within a changed row only the output columns
// whose taps fall between its first and last changed page pixels are redone.
// Output columns with the same taps hold the same value in every row, so
// each run of them is blended once and filled; and where two page rows are
// blended down, only the runs over page pixels that differ between them are
// blended, the rest copied.
class PageScaler {
public:
    // The output's size and how the page fills it; the next draw redraws
    // all of it.
    void setOutput(int width, int height, ScaleMode mode = ScaleMode::Stretch4To3);
    // The output's pixels were lost or overwritten: the next draw redraws
    // all of them.
    void redrawAll() { whole_ = true; }

    // Draws into pixels (the output's size, pitch in bytes) what changed
    // since the last draw. Returns the rectangles written, top to bottom;
    // none when nothing changed.
    const std::vector<Rect>& draw(const Page& page, const PixelColours& colours, uint32_t border, uint8_t* pixels,
                                  int pitch);

    const Layout& layout() const { return layout_; }

private:
    // Output columns start to start + count - 1, which all sample the page
    // through tap.
    struct Run {
        Tap tap;
        int start = 0;
        int count = 0;
    };

    // The runs from first to last - 1.
    struct Runs {
        int first = 0;
        int last = 0;
        bool empty() const { return first >= last; }
    };

    void scaleRow(const uint8_t* attributes, uint32_t* out, Runs runs) const;
    void blendRows(int top, int bottom, int weight, uint32_t* out, Runs runs) const;
    int startOf(Runs runs) const { return columns_[runs.first].start; }
    int endOf(Runs runs) const { return columns_[runs.last - 1].start + columns_[runs.last - 1].count; }

    int width_ = 0;
    int height_ = 0;
    Layout layout_;
    std::vector<Run> columns_;
    // The runs whose taps fall on each page column.
    std::array<Runs, pageWidth> touching_{};
    std::vector<Tap> rows_;
    // Each page row scaled across to the area's width, kept between draws.
    std::vector<uint32_t> across_;
    bool whole_ = true;
    Page page_{};
    PixelColours colours_{};
    // The runs each page row changed in this draw; none when unchanged.
    std::array<Runs, pageHeight> changed_{};
    std::vector<Rect> written_;
};

}  // namespace tarnwick::sdl
