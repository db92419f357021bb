#pragma once

// What the cockpit works out at start-up so that a frame writes its fixed
// parts instead of drawing them, and what the shortcuts pass from one step
// of a frame to the next. Each shortcut gives exactly the pixels of the step
// it stands for (see its own header for why); this file says when each
// applies.

#include <cstdint>
#include <span>

#include "cockpit/shortcuts/frame_overlay.h"
#include "cockpit/shortcuts/horizon_table.h"
#include "cockpit/shortcuts/panel_pixels.h"

namespace tarnwick {

class FillQueue;
class RasterDisplay;

struct CockpitShortcuts {
    HorizonTable horizon;
    FrameOverlay frame;
    PanelPixels panel{};

    // This frame's: the clear was left out, so until the faces the page
    // holds the table's horizon, sky and ground alone.
    bool clearLeftOut = false;
    // This frame's: the overlay wrote the panel strip along with the frame.
    bool panelWritten = false;
};

// After buildPanel has captured the panel. Draws nothing on the display;
// the queue is only borrowed.
void prepareShortcuts(CockpitShortcuts& shortcuts, std::span<const uint8_t> panelImage, FillQueue& queue,
                      const FrameSteps& frameSteps);

// Whether the page's clear before the horizon can be left out: the horizon's
// fills need a cleared page, but the rows the table remembers cover every
// pixel, so for those attitudes the clear would be written over at once.
// (The clear also homes the text cursor, which nothing prints with in
// flight; the first frame, whose attitude the table cannot hold yet, always
// clears.)
bool clearIsWrittenOver(const CockpitShortcuts& shortcuts, int16_t bankAngle, int16_t pitchAngle);

// Notes the horizon was written from the table: from here to the cockpit
// frame only the faces draw, and they leave the box they drew in the
// queue's reach.
void noteHorizonFromTable(FillQueue& queue);

// The frame and the panel strip written from the overlay, when it gives
// exactly what the frame's steps would draw on this page; false, writing
// nothing, otherwise. Where the clear was left out, only the box the faces
// drew in (the queue's reach) can hold anything but sky and ground.
bool writeFrameAndPanel(CockpitShortcuts& shortcuts, RasterDisplay& display, const FillQueue& queue);

// Whether the overlay has written the panel strip this frame; asking
// forgets it.
bool takePanelWritten(CockpitShortcuts& shortcuts);

}  // namespace tarnwick
