// libFuzzer target: random sequences of drawing operations on random pages.
// After every operation it checks what the callers rely on:
// - an argument out of range gives "Illegal function call", changes nothing,
//   and is the only way any operation fails; every other call succeeds;
// - a line touches the same pixels drawn again, in another attribute (or,
//   wholly on the page, from its other end), and they are 8-connected;
// - a fill never paints a border pixel, changes only pixels 4-connected to
//   its seed through pixels other than the border, leaves every changed
//   pixel in the fill attribute, fills the seed's run, and never needs more
//   than its queue holds;
// - a point changes at most its own pixel, a read returns the pixel or -1;
// - a put changes only its rectangle, and a capture put back where it was
//   taken changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/image.h"
#include "drawing/line.h"
#include "drawing/pixel.h"

namespace {

using namespace tarnwick;

// The checks walk whole pages after every operation. Left out of the
// coverage instrumentation, they cost far less, and the fuzzer is steered by
// the coverage of the drawing code alone.
#define UNCOVERED __attribute__((no_sanitize("coverage")))

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "drawing fuzz: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what) {
    if (!holds) fault(what);
}

// Runs an operation that must fail with "Illegal function call" exactly
// when valid is false, and then leave the page as it was.
template <typename Operation>
UNCOVERED bool attempt(RasterDisplay& display, bool valid, Operation operation) {
    const Page before = display.drawing();
    try {
        operation();
    } catch (const IllegalFunctionCall& error) {
        check(!valid, "a valid call failed with Illegal function call");
        check(std::strcmp(error.what(), "Illegal function call") == 0, "another message");
        check(display.drawing() == before, "a refused call changed the page");
        return false;
    }
    check(valid, "an out-of-range argument was accepted");
    return true;
}

int16_t coordinate(FuzzedDataProvider& in, int span) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegral<int16_t>();
    case 1: return in.ConsumeIntegralInRange<int16_t>(-400, 720);
    default: return in.ConsumeIntegralInRange<int16_t>(-2, static_cast<int16_t>(span + 1));
    }
}

int16_t attribute(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeIntegral<int16_t>()
                                                 : in.ConsumeIntegralInRange<int16_t>(-2, 17);
}

bool validAttribute(int16_t a) { return a >= 0 && a < attributeCount; }

// Random content in a few styles: noise, sparse borders, blocks, lines.
UNCOVERED void paintPage(FuzzedDataProvider& in, Page& page) {
    const int style = in.ConsumeIntegralInRange(0, 3);
    const uint8_t a = in.ConsumeIntegralInRange<uint8_t>(0, 15);
    const uint8_t b = in.ConsumeIntegralInRange<uint8_t>(0, 15);
    const uint32_t seed = in.ConsumeIntegral<uint32_t>();
    uint32_t n = seed | 1;
    const int density = in.ConsumeIntegralInRange(1, 60);
    for (int i = 0; i < pagePixels; ++i) {
        n ^= n << 13;
        n ^= n >> 17;
        n ^= n << 5;
        switch (style) {
        case 0: page[i] = static_cast<uint8_t>(n & 15); break;
        case 1: page[i] = n % 100 < static_cast<uint32_t>(density) ? a : b; break;
        case 2: page[i] = ((i % pageWidth) / 16 + (i / pageWidth) / 16 + seed) % 3 == 0 ? a : b; break;
        default: page[i] = (i % pageWidth + i / pageWidth * (seed % 7)) % (density + 2) == 0 ? a : b;
        }
    }
}

// Pages compared and searched eight pixels at a time: the checks run after
// every operation, and a slow check starves the fuzzer.
UNCOVERED bool samePixels(const Page& a, const Page& b, int from, int to) {
    return std::memcmp(a.data() + from, b.data() + from, static_cast<size_t>(to - from)) == 0;
}

// The pixels a line covers, drawn alone in 15 on a blank page.
UNCOVERED const Page& linePixels(RasterDisplay& scratch, PixelPoint from, PixelPoint to) {
    scratch.clearPage();
    drawLine(scratch, from, to, 15);
    return scratch.drawing();
}

UNCOVERED void checkLine(RasterDisplay& display, RasterDisplay& scratch, RasterDisplay& other, PixelPoint from,
                         PixelPoint to, int16_t first, int16_t second) {
    const Page before = display.drawing();
    drawLine(display, from, to, first);
    const Page& covered = linePixels(scratch, from, to);
    // Clipping moves the ends one after the other, so only a line wholly on
    // the page is sure to be the same from either end.
    if (onPage(from.x, from.y) && onPage(to.x, to.y)) {
        check(linePixels(other, to, from) == covered, "a line's ends swapped cover other pixels");
    }
    PixelPoint a = from, b = to;
    if (!clipLine(a, b)) {
        check(display.drawing() == before, "a line wholly off the page changed it");
        return;
    }
    const uint8_t firstValue = first == foregroundRequest ? foregroundAttribute : static_cast<uint8_t>(first);
    const uint8_t secondValue = second == foregroundRequest ? foregroundAttribute : static_cast<uint8_t>(second);
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    Page expected = before;
    int count = 0, ends = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int i = pixelIndex(x, y);
            if (covered[i] != 15) continue;
            expected[i] = firstValue;
            ++count;
            // 8-connected: every pixel but the two ends has a neighbour on
            // each side along the line.
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && onPage(x + dx, y + dy) && covered[pixelIndex(x + dx, y + dy)] == 15) ++neighbours;
            ends += neighbours <= 1;
            check(neighbours >= 1 || (left == right && top == bottom), "a line has a gap");
        }
    }
    check(ends <= 2, "a line has more than two ends");
    check(count > 0, "a line on the page drew nothing");
    // Nothing outside the clipped line's box is covered.
    int outside = 0;
    for (int i = 0; i < pagePixels; ++i) outside += covered[i] == 15;
    check(outside == count, "a line covers pixels beyond its ends");
    check(display.drawing() == expected, "a line changed a pixel it does not cover");

    // Drawn again in another attribute: exactly the same pixels change.
    drawLine(display, from, to, second);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (covered[pixelIndex(x, y)] == 15) expected[pixelIndex(x, y)] = secondValue;
    check(display.drawing() == expected, "a redrawn line covers other pixels");
}

// A pixel not yet reached that is not the border.
struct Open {
    const std::array<uint8_t, pagePixels>& reachable;
    const Page& page;
    uint8_t border;
    UNCOVERED bool operator()(int x, int y) const {
        const int i = pixelIndex(x, y);
        return !reachable[i] && page[i] != border;
    }
};

UNCOVERED void checkFill(RasterDisplay& display, FillQueue& queue, int16_t x, int16_t y, uint8_t fill, uint8_t border) {
    const Page before = display.drawing();
    try {
        floodFill(display, queue, x, y, fill, border);
    } catch (const std::length_error&) {
        fault("a fill overflowed its queue");
    }
    check(queue.highWater() <= FillQueue::capacity, "a fill outgrew its queue");
    const Page& after = display.drawing();
    if (!onPage(x, y) || before[pixelIndex(x, y)] == border) {
        check(after == before, "a fill seeded off the page or on a border changed the page");
        return;
    }

    // The pixels 4-connected to the seed without crossing the border, found
    // a row span at a time.
    static std::array<uint8_t, pagePixels> reachable;
    static std::array<int32_t, 2 * pagePixels> pending;
    reachable.fill(0);
    const Open open{reachable, before, border};
    int count = 0;
    pending[count++] = pixelIndex(x, y);
    while (count > 0) {
        const int i = pending[--count];
        const int py = i / pageWidth;
        int left = i % pageWidth, right = left;
        if (!open(left, py)) continue;
        while (left > 0 && open(left - 1, py)) --left;
        while (right < pageWidth - 1 && open(right + 1, py)) ++right;
        for (int px = left; px <= right; ++px) reachable[pixelIndex(px, py)] = 1;
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= pageHeight) continue;
            for (int px = left; px <= right; ++px) {
                if (open(px, ny) && (px == left || !open(px - 1, ny))) pending[count++] = pixelIndex(px, ny);
            }
        }
    }
    for (int i = 0; i < pagePixels; i += 64) {
        if (samePixels(before, after, i, i + 64)) continue;
        for (int j = i; j < i + 64; ++j) {
            if (after[j] == before[j]) continue;
            check(before[j] != border, "a fill painted a border pixel");
            check(reachable[j], "a fill crossed its border or the page edge");
            check(after[j] == fill, "a fill left a changed pixel in another attribute");
        }
    }
    // The seed run is always filled, whatever it held.
    for (int sx = x; sx < pageWidth && before[pixelIndex(sx, y)] != border; ++sx)
        check(after[pixelIndex(sx, y)] == fill, "the seed run was not filled");
    for (int sx = x; sx >= 0 && before[pixelIndex(sx, y)] != border; --sx)
        check(after[pixelIndex(sx, y)] == fill, "the seed run was not filled");
}

struct Rect {
    int left, top, width, height;
};

UNCOVERED void checkPut(RasterDisplay& display, const Page& before, const Rect& r) {
    const Page& after = display.drawing();
    for (int py = 0; py < pageHeight; ++py) {
        const int row = pixelIndex(0, py);
        if (py < r.top || py >= r.top + r.height || r.width == 0) {
            check(samePixels(before, after, row, row + pageWidth), "a put changed a row outside its rectangle");
            continue;
        }
        check(samePixels(before, after, row, row + r.left) &&
                  samePixels(before, after, row + r.left + r.width, row + pageWidth),
              "a put changed a pixel outside its rectangle");
    }
}

UNCOVERED bool attributesInRange(const Page& page) {
    uint64_t any = 0;
    for (int i = 0; i < pagePixels; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, page.data() + i, sizeof eight);
        any |= eight;
    }
    return (any & 0xF0F0F0F0F0F0F0F0ull) == 0;
}

// The drawing and shown page, any of them or none.
UNCOVERED void choosePages(FuzzedDataProvider& in, RasterDisplay& d) {
    const int draw = in.ConsumeIntegralInRange(-1, 2), shown = in.ConsumeIntegralInRange(-1, 2);
    attempt(d, draw >= 0 && draw < pageCount && shown >= 0 && shown < pageCount, [&] { d.setPages(draw, shown); });
}

// A line of whole coordinates, checked against its own pixels.
UNCOVERED void integerLine(FuzzedDataProvider& in, RasterDisplay& d, RasterDisplay& scratch, RasterDisplay& other) {
    const PixelPoint from{coordinate(in, pageWidth), coordinate(in, pageHeight)};
    const PixelPoint to{coordinate(in, pageWidth), coordinate(in, pageHeight)};
    const int16_t first = attribute(in), second = attribute(in);
    const bool valid = (first == foregroundRequest || validAttribute(first)) &&
                       (second == foregroundRequest || validAttribute(second));
    if (valid) {
        checkLine(d, scratch, other, from, to, first, second);
    } else {
        attempt(d, first == foregroundRequest || validAttribute(first), [&] { drawLine(d, from, to, first); });
    }
}

UNCOVERED void floatLine(FuzzedDataProvider& in, RasterDisplay& d) {
    // Single-precision ends and offsets, rounded by the display.
    const FloatPoint from{in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
    const FloatPoint to{in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
    const int16_t a = attribute(in);
    const bool valid = a == foregroundRequest || validAttribute(a);
    attempt(d, valid, [&] { drawLine(d, from, to, a); });
    attempt(d, valid, [&] { drawLineBy(d, PixelPoint{coordinate(in, 320), coordinate(in, 200)}, to, a); });
}

// A fill of any seed and attributes, checked against the rules.
UNCOVERED void fillAnywhere(FuzzedDataProvider& in, RasterDisplay& d, FillQueue& queue) {
    const int16_t x = coordinate(in, pageWidth), y = coordinate(in, pageHeight);
    int16_t fill = attribute(in), border = attribute(in);
    if (in.ConsumeBool()) border = 15;
    if (validAttribute(fill) && validAttribute(border)) {
        checkFill(d, queue, x, y, static_cast<uint8_t>(fill), static_cast<uint8_t>(border));
    } else {
        attempt(d, false, [&] { floodFill(d, queue, x, y, fill, border); });
    }
}

// A pixel read and a point plotted, whole and single-precision.
UNCOVERED void readAndPlot(FuzzedDataProvider& in, RasterDisplay& d) {
    const int16_t x = coordinate(in, pageWidth), y = coordinate(in, pageHeight);
    const int16_t a = attribute(in);
    const Page before = d.drawing();
    const int16_t reading = readPixel(d, x, y);
    check(reading == (onPage(x, y) ? before[pixelIndex(x, y)] : -1), "a read returned another value");
    if (attempt(d, validAttribute(a), [&] { plotPoint(d, x, y, a); })) {
        Page expected = before;
        if (onPage(x, y)) expected[pixelIndex(x, y)] = static_cast<uint8_t>(a);
        check(d.drawing() == expected, "a point changed another pixel");
    }
    attempt(d, validAttribute(a),
            [&] { plotPoint(d, in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(), a); });
}

UNCOVERED void captureAndPutBack(FuzzedDataProvider& in, RasterDisplay& d, std::vector<uint8_t>& image) {
    // Capture, then put back where it was taken: nothing changes.
    const int16_t x1 = coordinate(in, pageWidth), y1 = coordinate(in, pageHeight);
    const int16_t x2 =
        in.ConsumeBool() ? coordinate(in, pageWidth) : static_cast<int16_t>(x1 + in.ConsumeIntegralInRange(-40, 40));
    const int16_t y2 =
        in.ConsumeBool() ? coordinate(in, pageHeight) : static_cast<int16_t>(y1 + in.ConsumeIntegralInRange(-40, 40));
    const size_t bytes = in.ConsumeIntegralInRange<size_t>(0, image.size());
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
    const bool fits = onPage(x1, y1) && onPage(x2, y2) && static_cast<size_t>(rasterImageBytes(width, height)) <= bytes;
    const std::span<uint8_t> buffer(image.data(), bytes);
    if (!attempt(d, fits, [&] { captureRect(d, x1, y1, x2, y2, buffer); })) return;
    const Page before = d.drawing();
    attempt(d, true, [&] { putImage(d, static_cast<int16_t>(left), static_cast<int16_t>(top), buffer, putReplace); });
    check(d.drawing() == before, "a capture put back where it was taken changed the page");
}

UNCOVERED void putAnyImage(FuzzedDataProvider& in, RasterDisplay& d, std::vector<uint8_t>& image) {
    // Any bytes as an image, anywhere, with any action code.
    const size_t bytes = in.ConsumeIntegralInRange<size_t>(0, image.size());
    for (size_t i = 0; i < bytes; ++i) image[i] = in.ConsumeIntegral<uint8_t>();
    if (bytes >= 4 && in.ConsumeBool()) {
        const uint16_t w = in.ConsumeIntegralInRange<uint16_t>(0, 330);
        const uint16_t h = in.ConsumeIntegralInRange<uint16_t>(0, 210);
        image[0] = static_cast<uint8_t>(w);
        image[1] = static_cast<uint8_t>(w >> 8);
        image[2] = static_cast<uint8_t>(h);
        image[3] = static_cast<uint8_t>(h >> 8);
    }
    const int16_t x = coordinate(in, pageWidth), y = coordinate(in, pageHeight);
    const int16_t action = in.ConsumeBool() ? putReplace : in.ConsumeIntegral<int16_t>();
    bool valid = action == putReplace && bytes >= 4;
    Rect r{x, y, 0, 0};
    if (valid) {
        r.width = image[0] | image[1] << 8;
        r.height = image[2] | image[3] << 8;
        valid = static_cast<int64_t>(bytes) >= 4 + int64_t{r.height} * 4 * ((r.width + 7) / 8) && x >= 0 && y >= 0 &&
                x + r.width <= pageWidth && y + r.height <= pageHeight;
    }
    const Page before = d.drawing();
    if (attempt(d, valid, [&] { putImage(d, x, y, std::span<const uint8_t>(image.data(), bytes), action); }))
        checkPut(d, before, r);
}

}  // namespace

extern "C" UNCOVERED int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Made once: the displays hold their pages and the fill queue.
    static const auto display = std::make_unique<RasterDisplay>();
    static const auto scratch = std::make_unique<RasterDisplay>();
    static const auto other = std::make_unique<RasterDisplay>();
    static FillQueue queue;
    display->setMode();
    scratch->setMode();
    other->setMode();
    std::vector<uint8_t> image(4 + 200 * 4 * 40 + 64);

    for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
        RasterDisplay& d = *display;
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0: paintPage(in, d.drawing()); break;
        case 1: choosePages(in, d); break;
        case 2:
        case 3: integerLine(in, d, *scratch, *other); break;
        case 4: floatLine(in, d); break;
        case 5:
        case 6: fillAnywhere(in, d, queue); break;
        case 7: readAndPlot(in, d); break;
        case 8: captureAndPutBack(in, d, image); break;
        case 9: putAnyImage(in, d, image); break;
        }
        // Nothing but attributes 0 to 15 on any page, whatever was drawn.
        for (int p = 0; p < pageCount; ++p) check(attributesInRange(d.page(p)), "an attribute past 15 on a page");
    }
    return 0;
}
