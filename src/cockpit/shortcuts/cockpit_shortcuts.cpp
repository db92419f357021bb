// When each cockpit shortcut stands in for its step (cockpit_shortcuts.h).

#include "cockpit/shortcuts/cockpit_shortcuts.h"

#include "display/raster_display.h"
#include "drawing/fill_queue.h"
#include "drawing/pixel_box.h"

namespace tarnwick {

void prepareShortcuts(CockpitShortcuts& shortcuts, std::span<const uint8_t> panelImage, FillQueue& queue,
                      const FrameSteps& frameSteps) {
    unpackPanel(panelImage, shortcuts.panel);
    // Must follow unpackPanel: the overlay copies these pixels into frameAndPanel, which would
    // otherwise get the zeros panel starts with.
    buildFrameOverlay(shortcuts.frame, queue, frameSteps, shortcuts.panel);
}

bool clearIsWrittenOver(const CockpitShortcuts& shortcuts, int16_t bankAngle, int16_t pitchAngle) {
    return shortcuts.horizon.covers(bankAngle, pitchAngle);
}

void noteHorizonFromTable(FillQueue& queue) { queue.clearReach(); }

bool writeFrameAndPanel(CockpitShortcuts& shortcuts, RasterDisplay& display, const FillQueue& queue) {
    Page& page = display.drawing();
    // The reach bounds the check only if noteHorizonFromTable emptied it before the faces drew;
    // with the clear done, the whole page is checked.
    const PixelBox& drawnOver = shortcuts.clearLeftOut ? queue.reach() : wholePage;
    shortcuts.panelWritten = frameOverlayFits(shortcuts.frame, page, drawnOver);
    if (shortcuts.panelWritten) applyFrameOverlay(shortcuts.frame.frameAndPanel, page);
    return shortcuts.panelWritten;
}

bool takePanelWritten(CockpitShortcuts& shortcuts) {
    const bool written = shortcuts.panelWritten;
    // Reset on reading: left true, it would make a later drawPanel skip putPanel in a frame where
    // the overlay wrote nothing.
    shortcuts.panelWritten = false;
    return written;
}

}  // namespace tarnwick
