/*
 * Draws the horizon, the cockpit frame and the panel by chaining the cockpit's drawing routines in
 * a fixed order, straight onto the display passed in. The functions keep no state of their own
 * between calls.
 */
#include "support/reference_cockpit.h"

#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "drawing/image.h"

namespace tarnwick::testing {

void referenceHorizon(RasterDisplay& display, FillQueue& queue, const AngleTables& tables, int16_t bankAngle,
                      int16_t pitchAngle) {
    drawHorizonByFills(display, queue, horizonFigure(tables, bankAngle, pitchAngle));
}

void referenceCockpitFrame(RasterDisplay& display, FillQueue& queue) {
    drawFrameOutline(display);
    fillSurround(display, queue);
    drawStruts(display);
}

void referencePanel(RasterDisplay& display, const PanelImage& panel, const WorldTables& world, const ViewBasis& basis) {
    // The image goes down first so that the needle lands on top of it.
    putImage(display, panelLeft, panelTop, panel, putReplace);
    drawNeedle(display, world, basis);
}

}  // namespace tarnwick::testing
