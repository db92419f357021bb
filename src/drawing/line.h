#pragma once

#include <cstdint>
#include <memory>

namespace tarnwick {

class RasterDisplay;

struct PixelPoint {
    int16_t x = 0;
    int16_t y = 0;
};

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Attribute -1 asks for the foreground attribute 15.
constexpr int16_t foregroundRequest = -1;

void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute);
// Single-precision end points, each coordinate rounded ties-to-even.
void drawLine(RasterDisplay& display, FloatPoint from, FloatPoint to, int16_t attribute);
// A relative end point: each offset is rounded on its own, then added to from.
void drawLineBy(RasterDisplay& display, PixelPoint from, FloatPoint offset, int16_t attribute);

// The most pixels one line covers: clipped, both its ends lie on the page,
// so it takes at most 319 steps along its major axis and covers a pixel
// per step and its start.
constexpr int linePixelLimit = 320;

// The pixels lines were drawn on, in the order drawn, so that they can be
// drawn again in another attribute without clipping and rasterising the
// lines anew: the same pixels, since a line drawn again covers exactly the
// pixels it covered before. Its memory is allocated once, when it is made.
class LineRecord {
public:
    // Room for lineCapacity lines of any length.
    explicit LineRecord(int lineCapacity);

    void clear() { size_ = 0; }
    int size() const { return size_; }
    // The page index of the i-th pixel drawn.
    int indexAt(int i) const { return pixels_[i]; }
    // Sets every recorded pixel of the drawing page to the attribute, as
    // drawLine does (0 to 15, or -1 for the foreground).
    void redraw(RasterDisplay& display, int16_t attribute) const;

private:
    friend void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute, LineRecord& record);

    std::unique_ptr<uint16_t[]> pixels_;
    int size_ = 0;
    int capacity_;
};

// drawLine, adding the pixels drawn to the record. A record without room
// for one more line is a fault and throws std::length_error.
void drawLine(RasterDisplay& display, PixelPoint from, PixelPoint to, int16_t attribute, LineRecord& record);

// Moves the end points of a line onto the page, from first; false when no
// part of the line is to be drawn. On true both points lie on the page.
bool clipLine(PixelPoint& from, PixelPoint& to);

}  // namespace tarnwick
