#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

// The cockpit frame as a fixed overlay: what drawCockpitFrame leaves on a
// page, written in a few dozen runs and some hundreds of 16-pixel blocks,
// for every page on which its two fills are sure to reach the pixels they
// reach on any other.
//
// Why it is exact, in short: the fills decide everything from where the
// border (15) lies and from whether each run they meet held a pixel other
// than the fill (0). The outline fixes the border in the same place on
// every page, so a page on which (a) no pixel of the surround R holds 15
// and (b) each test that answered "changed" on a reference page sees a
// pixel that is not 0 is filled at exactly R, whatever it holds elsewhere.
// Start-up runs the frame's own steps on the reference page (the outline in
// 15, a stand-in attribute everywhere else), with the fills noting each
// test that answered "changed", and keeps R, those tests and the pixels the
// steps wrote, with the panel strip put over them. The whole account:
// docs/frame-overlay.md.
//
// A page that fails (b), such as one with a face edge in 0 lying along the
// narrow strip beside the window, is drawn by the steps themselves. The
// checks run before anything is written, so such a page is drawn from the
// page as it came. R covers the panel strip below the window too: the
// fills pass through it, so it is checked like the rest.

struct FrameOverlay {
    // Pixels from..from + length - 1 of the page. The rows follow each
    // other, so a stretch may run from the end of a row into the next.
    struct Stretch {
        int32_t from;
        int32_t length;
    };

    // False when start-up could not vouch for the overlay: every frame is
    // then drawn the long way.
    bool usable = false;
    // R, in as few stretches as its pixels make: none may hold 15 (a).
    std::vector<Stretch> surround;
    // What each test that answered "changed" on the reference looked at:
    // each must hold a pixel that is not 0 (b). In page order; each lies in
    // one stretch of R, and those of surround[k] end before testedEnd[k].
    std::vector<Stretch> tested;
    std::vector<int32_t> testedEnd;

    // What is written, by the page's blocks of sixteen pixels (from a
    // multiple of 16) written at all. Runs of whole blocks written in one
    // attribute, long enough to be worth a call, are set with it; each other
    // block is blended: kept where keep is 0xFF (and values 0), written with
    // values where keep is 0. The blends carry their own keep and values
    // side by side, in page order, so that they are read as one stream. No
    // two blocks overlap, so no write waits on another.
    struct Run {
        int32_t from;
        int32_t length;
        uint8_t attribute;
    };
    struct Blend {
        int32_t at;
        std::array<uint8_t, 16> keep;
        std::array<uint8_t, 16> values;
    };
    struct Writes {
        std::vector<Run> runs;
        std::vector<Blend> blends;
    };
    // The frame with the panel strip put over it, as a frame of flight has
    // it before the needle, so that the strip is written once.
    Writes frameAndPanel;
};

// The three steps of drawCockpitFrame, in their order, which the overlay is
// made from.
struct FrameSteps {
    void (*drawOutline)(RasterDisplay&);
    // The fills add each test that answered "changed" to the list.
    void (*fillSurround)(RasterDisplay&, FillQueue&, std::vector<FillScan>* changedScans);
    void (*drawStruts)(RasterDisplay&);
};

// Runs the steps on a page of the stand-in attribute, notes the fills'
// tests there, and keeps what the overlay needs, with the panel image put
// over the strip for frameAndPanel. Once, at start-up; the queue is only
// borrowed.
void buildFrameOverlay(FrameOverlay& overlay, FillQueue& queue, const FrameSteps& steps,
                       std::span<const uint8_t> panelImage);

// Whether the overlay gives exactly what drawCockpitFrame draws on this page.
// The page may be known to hold nothing but sky and ground outside a box,
// drawnOver (as a horizon from its table leaves it before the faces draw
// over part of it): such pixels pass every check, so only the stretches of R
// inside the box are looked at.
bool frameOverlayFits(const FrameOverlay& overlay, const Page& page, const PixelBox& drawnOver);
// One of the overlay's writes.
void applyFrameOverlay(const FrameOverlay::Writes& writes, Page& page);

}  // namespace tarnwick
