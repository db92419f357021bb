/*
 * Checks that a panel strip unpacked to pixels is put back exactly as the packed capture would be,
 * and that a capture of the wrong size is refused. Both tests start from the same patterned strip,
 * captured from a display.
 */
#include "cockpit/shortcuts/panel_pixels.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/instrument_panel.h"
#include "common/illegal_function_call.h"
#include "display/raster_display.h"
#include "drawing/image.h"

namespace tarnwick {
namespace {

// A strip of every attribute in every column, so each bit of each plane
// shows, captured as buildPanel captures it.
PanelImage capturedStrip(RasterDisplay& display) {
    for (int y = panelTop; y <= panelBottom; ++y) {
        for (int x = panelLeft; x <= panelRight; ++x) {
            // With 16 attributes and a step of 7, which shares no factor with 16, any 16
            // neighbouring columns hold all the attributes once.
            display.drawing()[pixelIndex(x, y)] = static_cast<uint8_t>((x * 7 + y * 3) % attributeCount);
        }
    }
    PanelImage image{};
    captureRect(display, panelLeft, panelTop, panelRight, panelBottom, image);
    return image;
}

TEST(PanelPixels, PutBackTheStripExactlyAsPuttingTheCaptureBackDoes) {
    auto display = std::make_unique<RasterDisplay>();
    display->setMode();
    const PanelImage image = capturedStrip(*display);
    auto pixels = std::make_unique<PanelPixels>();
    unpackPanel(image, *pixels);

    // Both ways start from a page of 9, so a pixel written outside the strip shows up as a
    // difference too.
    display->drawing().fill(9);
    putImage(*display, panelLeft, panelTop, image, putReplace);
    // This must be a copy, since the same page is overwritten next.
    const Page expected = display->drawing();
    display->drawing().fill(9);
    putPanel(*display, *pixels);
    EXPECT_TRUE(display->drawing() == expected);
}

TEST(PanelPixels, AnImageOfAnotherSizeCannotBeUnpacked) {
    auto display = std::make_unique<RasterDisplay>();
    display->setMode();
    PanelImage narrower = capturedStrip(*display);
    // Only the leading byte changes, so the width is wrong while the data keeps its full length.
    narrower[0] = static_cast<uint8_t>(panelWidth - 1);
    PanelPixels pixels{};
    EXPECT_THROW(unpackPanel(narrower, pixels), IllegalFunctionCall);
    EXPECT_THROW(unpackPanel(std::span<const uint8_t>(narrower).first(3), pixels), IllegalFunctionCall);
}

}  // namespace
}  // namespace tarnwick
