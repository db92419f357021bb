#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cockpit/instrument_panel.h"
#include "display/raster_display.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

class FillQueue;

// The cockpit frame as a fixed overlay: what drawCockpitFrame leaves on a
// page, written in a few dozen runs and some hundreds of 16-pixel blocks,
// for every page on which its two fills are sure to reach the pixels they
// reach on any other.
//
// Why the overlay is exact. The fills decide everything from two things:
// which pixels are border (15), and for each run they meet, whether any
// pixel of it held something other than the fill attribute (0). Where a run
// ends depends on the border alone; the "changed" answer alone decides
// whether a run found by a scan is queued onward, and whether the left
// overhang of the first run found is scanned back (right overhangs are
// scanned back whatever they held). So two pages on which the fills find
// the border in the same places and get the same answer to every test are
// filled at exactly the same pixels.
//
// The reference page holds the outline in 15 and a stand-in attribute,
// neither 0 nor 15, everywhere else. Its fills write 0 over a set R of
// pixels, the surround. A fill writes whole runs, and every run's ends are
// fixed by the outline, so at any moment each run of R is wholly written or
// wholly untouched: a test says "changed" exactly when it looks at
// untouched pixels. Every pixel a scan looks at, in the row next to the
// scanned part of a run, is outline or lies in a run of R found and written
// by that scan.
//
// Now take a frame's page, about to get the outline. Suppose
//   (a) no pixel of R holds 15, and
//   (b) each test that answered "changed" on the reference sees a pixel
//       that is not 0 here: every run of R, the first time a scan finds it
//       (not the seed runs, which are written without a test), and every
//       left overhang of two pixels or more that was still untouched.
// Step by step, both fills then do the same on this page as on the
// reference: the pixels they look at are outline (15 on both pages) or in
// R (not 15 here, by a), so they find the same runs with the same ends; the
// pixels written so far are the same, and hold 0 on both pages; a test over
// written pixels says "unchanged" on both, and one over untouched pixels
// "changed" on both, by (b). So the fills write 0 over R and nothing else,
// whatever the page holds anywhere else, inside the window included. The
// outline and the struts are lines, the same pixels on every page. The
// picture is therefore: struts 0, else outline 15, else R 0, else the page
// as it was, which is the overlay.
//
// Start-up finds R and the tests by running the fills themselves on the
// reference page, with their queue noting each test that answered
// "changed"; it keeps the overlay only if R is the whole outside of the
// window and each test lies in one stretch of R.
//
// A page that fails (b), such as one with a face edge in 0 lying along the
// narrow strip beside the window, may still get the overlay's picture from
// the fills, but following their tests on it costs as much as filling, so
// its surround is filled (its outline and struts, being lines, are still
// written from the overlay).
//
// The checks run over R before anything is written, so a page that fails
// them is drawn the long way from the page as it came. R covers the panel
// strip below the window too: the panel is put over it afterwards, but the
// fills pass through it, so it is checked and written like the rest.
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
    // The frame alone, as drawCockpitFrame draws it; and the frame with the
    // panel strip put over it, as a frame of flight has it before the
    // needle, so that the strip is written once.
    Writes frame;
    Writes frameAndPanel;

    // The outline and the struts alone, for a page the overlay does not
    // fit: lines cover the same pixels on every page, so such a page gets
    // these and the fills between them. Made whatever the fills' account
    // gives; linesMade is false only before buildFrameOverlay.
    bool linesMade = false;
    Writes outline;
    Writes struts;
};

// Draws the frame on a page of the stand-in attribute, follows the fills'
// tests there, and keeps what the overlay needs, with the panel strip's
// pixels for frameAndPanel. Once, at start-up; the queue is only borrowed.
void buildFrameOverlay(FrameOverlay& overlay, FillQueue& queue, const PanelPixels& panel);

// Whether the overlay gives exactly what drawCockpitFrame draws on this page.
// The page may be known to hold nothing but sky and ground outside a box,
// drawnOver (as a horizon from its table leaves it before the faces draw
// over part of it): such pixels pass every check, so only the stretches of R
// inside the box are looked at.
bool frameOverlayFits(const FrameOverlay& overlay, const Page& page, const PixelBox& drawnOver = wholePage);
// The frame alone, or one of the overlay's writes.
void applyFrameOverlay(const FrameOverlay& overlay, Page& page);
void applyFrameOverlay(const FrameOverlay::Writes& writes, Page& page);

}  // namespace tarnwick
