#pragma once

#include <algorithm>
#include <cstdint>

#include "display/raster_display.h"

namespace tarnwick {

// A rectangle of the page, both corners included, that grows to hold what is
// put in it: the drawing steps use it to say where they may have changed the
// page, so that a later step need look only there. Made empty.
struct PixelBox {
    int16_t left = pageWidth;
    int16_t top = pageHeight;
    int16_t right = -1;
    int16_t bottom = -1;

    bool empty() const { return left > right; }
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }

    // Columns from..to of row y, all on the page.
    void include(int from, int to, int y) {
        left = static_cast<int16_t>(std::min<int>(left, from));
        right = static_cast<int16_t>(std::max<int>(right, to));
        top = static_cast<int16_t>(std::min<int>(top, y));
        bottom = static_cast<int16_t>(std::max<int>(bottom, y));
    }
    void include(const PixelBox& box) {
        if (box.empty()) return;
        include(box.left, box.right, box.top);
        include(box.left, box.right, box.bottom);
    }
    // The part on the page of the rectangle with corners x0, y0 and x1, y1
    // (in either order), if any.
    void includeOnPage(int x0, int y0, int x1, int y1) {
        const int l = std::max(std::min(x0, x1), 0), r = std::min(std::max(x0, x1), pageWidth - 1);
        const int t = std::max(std::min(y0, y1), 0), b = std::min(std::max(y0, y1), pageHeight - 1);
        if (l > r || t > b) return;
        include(l, r, t);
        include(l, r, b);
    }
};

constexpr PixelBox wholePage{0, 0, pageWidth - 1, pageHeight - 1};

}  // namespace tarnwick
