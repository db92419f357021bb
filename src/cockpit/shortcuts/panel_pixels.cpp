// Reproduces putImage of the panel image at the strip's corner, by running
// it once (panel_pixels.h).

#include "cockpit/shortcuts/panel_pixels.h"

#include <cstring>
#include <memory>

#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/image.h"

namespace tarnwick {

void unpackPanel(std::span<const uint8_t> image, PanelPixels& pixels) {
    // The size test comes first because the next two lines read the four header bytes.
    if (image.size() < 4) illegalFunctionCall();
    // Low byte first: the bytes 161, 0, 40, 0 give 161 x 40, the one size accepted.
    const int width = image[0] | (image[1] << 8);
    const int height = image[2] | (image[3] << 8);
    if (width != panelWidth || height != panelHeight) illegalFunctionCall();
    // A display of its own with no output, so spreading the image touches no page in use.
    const auto scratch = std::make_unique<RasterDisplay>();
    scratch->setMode();
    putImage(*scratch, panelLeft, panelTop, image, putReplace);
    const Page& page = scratch->drawing();
    for (int y = 0; y < panelHeight; ++y) {
        std::memcpy(&pixels[y * panelWidth], &page[pixelIndex(panelLeft, panelTop + y)], panelWidth);
    }
}

// Overwrites columns 80 to 240 of rows 160 to 199 on whichever page is being drawn, and leaves the
// rest of it alone.
void putPanel(RasterDisplay& display, const PanelPixels& panel) {
    Page& page = display.drawing();
    for (int y = 0; y < panelHeight; ++y) {
        std::memcpy(&page[pixelIndex(panelLeft, panelTop + y)], &panel[y * panelWidth], panelWidth);
    }
}

}  // namespace tarnwick
