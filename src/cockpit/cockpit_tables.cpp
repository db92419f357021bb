/*
 * Builds the frame overlay once from the unpacked panel, then writes each cockpit from it or falls
 * back to the fills.
 */
#include "cockpit/cockpit_tables.h"

#include "cockpit/cockpit_frame.h"

namespace tarnwick {

void prepareCockpit(CockpitTables& cockpit, const PanelImage& panel, FillQueue& queue) {
    // Comes first, because the overlay copies these pixels into its frameAndPanel writes.
    unpackPanel(panel, cockpit.panel);
    buildFrameOverlay(cockpit.frame, queue, cockpit.panel);
}

void drawCockpit(RasterDisplay& display, FillQueue& queue, const CockpitTables& cockpit,
                 const PixelBox& drawnOver, const WorldTables& world, const ViewBasis& basis) {
    Page& page = display.drawing();
    if (frameOverlayFits(cockpit.frame, page, drawnOver)) {
        applyFrameOverlay(cockpit.frame.frameAndPanel, page);
    } else {
        drawCockpitFrameByFills(display, queue, cockpit.frame);
        putPanel(display, cockpit.panel);
    }
    // Comes last, since both branches above write over the panel area.
    drawNeedle(display, world, basis);
}

}  // namespace tarnwick
