#include "cockpit/cockpit_frame.h"

#include <cstddef>

#include "display/raster_display.h"
#include "drawing/fill.h"

namespace tarnwick {

StrutPass strutPass(int16_t c) {
    const auto at = [](int x, int y) { return PixelPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
    // Exact in single precision; the display rounds the row ties-to-even,
    // which makes the bar rows 130, 130, 129, 128, 128.
    const float crossbarRow = 130.0f - static_cast<float>(c) / 4.0f;
    // clang-format off
    return StrutPass{
        {at(c + 30, 0), at(c + 130, 130)},
        {at(290 - c, 0), at(190 - c, 130)},
        {at(c + 130, 130), at(c + 8, 160)},
        {at(190 - c, 130), at(312 - c, 160)},
        {crossbarLeft, crossbarRow},
        {crossbarRight, crossbarRow},
    };
    // clang-format on
}

void drawFrameOutline(RasterDisplay& display) {
    // The first side names the frame attribute, the others ask for the
    // foreground; both give 15.
    for (std::size_t i = 0; i < frameOutline.size(); ++i) {
        const int16_t attribute = i == 0 ? borderAttribute : foregroundRequest;
        drawLine(display, frameOutline[i], frameOutline[(i + 1) % frameOutline.size()], attribute);
    }
}

void fillSurround(RasterDisplay& display, FillQueue& queue, std::vector<FillScan>* changedScans) {
    // The second seed covers the part below the window in case the first
    // fill stopped at a run already black, such as a face edge lying across
    // the narrow strip beside the window.
    for (const PixelPoint& seed : surroundSeeds) {
        floodFill(display, queue, seed.x, seed.y, coverAttribute, borderAttribute, changedScans);
    }
}

void drawStruts(RasterDisplay& display) {
    // Drawn after the fills, so the struts run on through the surround to
    // the top of the page.
    for (int16_t c : strutOffsets) {
        const StrutPass pass = strutPass(c);
        drawLine(display, pass.upperLeft.from, pass.upperLeft.to, coverAttribute);
        drawLine(display, pass.upperRight.from, pass.upperRight.to, coverAttribute);
        drawLine(display, pass.lowerLeft.from, pass.lowerLeft.to, coverAttribute);
        drawLine(display, pass.lowerRight.from, pass.lowerRight.to, coverAttribute);
        drawLine(display, pass.crossbarFrom, pass.crossbarTo, coverAttribute);
    }
}

bool drawCockpitFrame(RasterDisplay& display, FillQueue& queue, const FrameOverlay& overlay,
                      const PixelBox& drawnOver) {
    if (frameOverlayFits(overlay, display.drawing(), drawnOver)) {
        applyFrameOverlay(overlay.frameAndPanel, display.drawing());
        return true;
    }
    drawFrameOutline(display);
    fillSurround(display, queue);
    drawStruts(display);
    return false;
}

}  // namespace tarnwick
