#include "render/face_painting.h"

#include <algorithm>
#include <cstdint>

#include "common/conversions.h"
#include "common/attributes_and_limits.h"
#include "drawing/fill.h"
#include "drawing/fill_queue.h"
#include "drawing/line.h"
#include "drawing/pixel.h"
#include "render/frame_tables.h"
#include "world/world_tables.h"

namespace tarnwick {

namespace {

// The pre-fill of a face whose centre already shows its colour.
constexpr int16_t scratchAttribute = 14;

// The outline in the border attribute, each edge from corner k to the next,
// its pixels noted for the second outline.
void outline(RasterDisplay& display, const ScreenFace& face, LineRecord& record) {
    const int n = face.pointCount;
    record.clear();
    for (int k = 1; k <= n; ++k) {
        const int next = k < n ? k + 1 : 1;
        drawLine(display, PixelPoint{face.pointX[k], face.pointY[k]}, PixelPoint{face.pointX[next], face.pointY[next]},
                 borderAttribute, record);
    }
}

// A line clipped to the page keeps to the box of its two ends, so both
// outlines keep to the box of the corners. (The fills give their own.)
void includeCorners(PixelBox& changed, const ScreenFace& face) {
    int left = face.pointX[1], right = left, top = face.pointY[1], bottom = top;
    for (int k = 2; k <= face.pointCount; ++k) {
        left = std::min<int>(left, face.pointX[k]);
        right = std::max<int>(right, face.pointX[k]);
        top = std::min<int>(top, face.pointY[k]);
        bottom = std::max<int>(bottom, face.pointY[k]);
    }
    changed.includeOnPage(left, top, right, bottom);
}

void paintFace(RasterDisplay& display, FillQueue& queue, LineRecord& record, const ScreenFace& face,
               PixelBox& changed) {
    const int n = face.pointCount;
    const int16_t cx = face.pointX[n + 1];
    const int16_t cy = face.pointY[n + 1];

    outline(display, face, record);
    includeCorners(changed, face);

    // A centre on or beside its own outline (a face edge-on or very small)
    // would let the fill escape, so such a face stays an outline.
    const int16_t below = readPixel(display, cx, wrap16(cy + 1));
    const int16_t above = readPixel(display, cx, wrap16(cy - 1));
    const int16_t right = readPixel(display, wrap16(cx + 1), cy);
    const int16_t left = readPixel(display, wrap16(cx - 1), cy);
    int16_t centreReading = readPixel(display, cx, cy);
    if (below == borderAttribute || above == borderAttribute || right == borderAttribute || left == borderAttribute) {
        centreReading = borderAttribute;
    }

    // A fill does not spread through rows already wholly of its attribute,
    // so an area showing the face's colour is first turned to another.
    if (centreReading == face.colour) {
        changed.include(floodFill(display, queue, cx, cy, scratchAttribute, borderAttribute));
    }
    if (centreReading < borderAttribute) {
        changed.include(floodFill(display, queue, cx, cy, face.colour, borderAttribute));
    }

    // The same edges drawn again would cover exactly the pixels noted, and
    // no fill paints over a border pixel.
    record.redraw(display, coverAttribute);
}

}  // namespace

PixelBox paintFaces(RasterDisplay& display, FillQueue& queue, LineRecord& outline, const FrameTables& frame) {
    PixelBox changed;
    for (int i = 1; i <= frame.visibleFaceCount; ++i) {
        paintFace(display, queue, outline, frame.screenFaces[frame.depthOrder[i]], changed);
    }
    return changed;
}

}  // namespace tarnwick
