#include "drawing/line.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "common/conversions.h"
#include "common/illegal_function_call.h"
#include "display/raster_display.h"

namespace tarnwick {

namespace {

constexpr int lastColumn = pageWidth - 1;
constexpr int lastRow = pageHeight - 1;

enum Outcode : int { insidePage = 0, beyondLeft = 1, beyondRight = 2, beyondTop = 4, beyondBottom = 8 };

int outcode(PixelPoint p) {
    int code = insidePage;
    if (p.x < 0) code |= beyondLeft;
    if (p.x > lastColumn) code |= beyondRight;
    if (p.y < 0) code |= beyondTop;
    if (p.y > lastRow) code |= beyondBottom;
    return code;
}

// change * moved / extent to the nearest integer, halves away from zero;
// extent > 0 and 0 <= moved <= extent, so the result lies between 0 and change.
int16_t shareOfChange(int64_t change, int64_t moved, int64_t extent) {
    const int64_t product = change * moved;
    const int64_t magnitude = (2 * std::llabs(product) + extent) / (2 * extent);
    return static_cast<int16_t>(product < 0 ? -magnitude : magnitude);
}

// Moves p onto the first border it lies beyond, along the segment to q. The
// other end is not beyond that border (the caller rejects that case), so the
// extent across the border is never zero.
void moveOntoBorder(PixelPoint& p, PixelPoint q, int code) {
    if (code & beyondLeft) {
        p.y = static_cast<int16_t>(p.y + shareOfChange(q.y - p.y, 0 - p.x, q.x - p.x));
        p.x = 0;
    } else if (code & beyondRight) {
        p.y = static_cast<int16_t>(p.y + shareOfChange(q.y - p.y, p.x - lastColumn, p.x - q.x));
        p.x = lastColumn;
    } else if (code & beyondTop) {
        p.x = static_cast<int16_t>(p.x + shareOfChange(q.x - p.x, 0 - p.y, q.y - p.y));
        p.y = 0;
    } else {
        p.x = static_cast<int16_t>(p.x + shareOfChange(q.x - p.x, p.y - lastRow, p.y - q.y));
        p.y = lastRow;
    }
}

uint8_t lineAttribute(int16_t attribute) {
    if (attribute == foregroundRequest) return foregroundAttribute;
    if (attribute < 0 || attribute >= attributeCount) illegalFunctionCall();
    return static_cast<uint8_t>(attribute);
}

// Writes the line's pixels one at a time (j is the pixel's place along the
// line from its start), or a row of them at once.
struct Plot {
    uint8_t attribute;
    void pixel(uint8_t* p, int) const { *p = attribute; }
    void row(uint8_t* p, int count) const { std::memset(p, attribute, static_cast<size_t>(count)); }
};

// Writes them as Plot does and notes each pixel's index in its place.
struct PlotAndRecord {
    uint8_t attribute;
    const uint8_t* page;
    uint16_t* places;
    void pixel(uint8_t* p, int j) {
        *p = attribute;
        places[j] = static_cast<uint16_t>(p - page);
    }
    void row(uint8_t* p, int count) {
        for (int i = 0; i < count; ++i) pixel(p + i, i);
    }
};

static_assert(pagePixels <= 65536, "a recorded pixel's index fits 16 bits");
static_assert(linePixelLimit == pageWidth && pageHeight <= pageWidth,
              "a clipped line covers at most a row's worth of pixels");

// A line at least this many steps long is walked from both its start and
// its middle at once; a shorter one is not worth the division that finds
// the middle.
constexpr int twoWalksFrom = 8;

// The minor axis steps once its fraction reaches a quarter, not a half:
// (0,0)-(8,1) leaves row 0 after x = 1. Pixel j lies j major steps and
// m(j) = floor((4*j*minor + 3*major) / (4*major)) minor steps from the
// start. The walk holds, at pixel j, d = 4*(j+1)*minor + 3*major -
// 4*major*(m(j) + 1), so d >= 0 exactly when pixel j + 1 takes a minor
// step. The step is taken without a branch, so lines of any slope cost the
// same: the sign of d, spread over a word, masks the minor step and the
// decision's correction. Each step waits on the one before, so a long line
// is walked as two halves side by side, the second from the state the
// formula gives at its first pixel. The pointer stops on the end point,
// never past it. Gives the number of pixels. The plotter is taken by value:
// a pixel written through a byte pointer might be any object the walk can
// reach, so a plotter held by reference would be read again after every
// pixel.
template <class Plotter>
int walk(uint8_t* start, int major, int minor, int majorStep, int minorStep, Plotter plot) {
    const int stepBoth = majorStep + minorStep;
    const int decisionBoth = 4 * (minor - major);
    const int correction = 4 * major;
    // stay is all ones when the next pixel takes no minor step (d < 0), and
    // masks what that step would have added.
    const auto step = [&](uint8_t*& pixel, int& d) {
        const int stay = d >> 31;
        pixel += stepBoth - (stay & minorStep);
        d = (d + decisionBoth) + (stay & correction);
    };
    uint8_t* first = start;
    int d = 4 * minor - major;
    int j = 0;
    uint8_t* second = start;
    int e = d;
    if (major >= twoWalksFrom) {
        const int half = major / 2;
        const int m = (4 * half * minor + 3 * major) / (4 * major);
        second = start + half * majorStep + m * minorStep;
        e = 4 * (half + 1) * minor + 3 * major - 4 * major * (m + 1);
        for (; j < half; ++j) {
            plot.pixel(first, j);
            step(first, d);
            plot.pixel(second, half + j);
            step(second, e);
        }
        j = 2 * half;
    }
    for (; j < major; ++j) {
        plot.pixel(second, j);
        step(second, e);
    }
    plot.pixel(second, major);
    return major + 1;
}

// Both points on the page.
template <class Plotter>
int rasterise(Page& page, PixelPoint a, PixelPoint b, Plotter& plot) {
    if (a.x > b.x) std::swap(a, b);
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int ady = std::abs(dy);
    const int rowStep = dy < 0 ? -pageWidth : pageWidth;
    uint8_t* start = page.data() + pixelIndex(a.x, a.y);
    if (ady == 0) {
        plot.row(start, dx + 1);
        return dx + 1;
    }
    if (ady < dx) return walk(start, dx, ady, 1, rowStep, plot);
    return walk(start, ady, dx, rowStep, 1, plot);
}

// clipLine, with the common case of a line wholly on the page in line.
inline bool clipOntoPage(PixelPoint& from, PixelPoint& to) {
    return (outcode(from) | outcode(to)) == insidePage || clipLine(from, to);
}

}  // namespace

bool clipLine(PixelPoint& from, PixelPoint& to) {
    // Each end is moved at most once per axis before it is on the page or
    // the line is rejected, so four moves suffice; the bound only guards
    // the loop.
    for (int moves = 0; moves <= 4; ++moves) {
        const int fromCode = outcode(from);
        const int toCode = outcode(to);
        if ((fromCode | toCode) == insidePage) return true;
        if (fromCode & toCode) return false;
        if (fromCode != insidePage) {
            moveOntoBorder(from, to, fromCode);
        } else {
            moveOntoBorder(to, from, toCode);
        }
    }
    return false;
}

void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute) {
    Plot plot{lineAttribute(attribute)};
    if (!clipOntoPage(from, to)) return;
    rasterise(display.drawing(), from, to, plot);
}

LineRecord::LineRecord(int lineCapacity)
    : pixels_(std::make_unique<uint16_t[]>(static_cast<size_t>(lineCapacity) * linePixelLimit)),
      capacity_(lineCapacity * linePixelLimit) {}

void LineRecord::redraw(RasterDisplay& display, int16_t attribute) const {
    const uint8_t value = lineAttribute(attribute);
    uint8_t* page = display.drawing().data();
    for (int i = 0; i < size_; ++i) page[pixels_[i]] = value;
}

void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute, LineRecord& record) {
    const uint8_t value = lineAttribute(attribute);
    if (record.capacity_ - record.size_ < linePixelLimit) throw std::length_error("line record full");
    if (!clipOntoPage(from, to)) return;
    Page& page = display.drawing();
    PlotAndRecord plot{value, page.data(), record.pixels_.get() + record.size_};
    record.size_ += rasterise(page, from, to, plot);
}

void drawLine(RasterDisplay& display, FloatPoint from, FloatPoint to, int16_t attribute) {
    drawLine(display, PixelPoint{roundTo16(from.x), roundTo16(from.y)}, PixelPoint{roundTo16(to.x), roundTo16(to.y)},
             attribute);
}

void drawLineBy(RasterDisplay& display, PixelPoint from, FloatPoint offset, int16_t attribute) {
    const PixelPoint to{wrap16(from.x + roundTo16(offset.x)), wrap16(from.y + roundTo16(offset.y))};
    drawLine(display, from, to, attribute);
}

}  // namespace tarnwick
