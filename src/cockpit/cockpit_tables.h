#pragma once

#include "cockpit/frame_overlay.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"

namespace tarnwick {

class FillQueue;
class RasterDisplay;
struct PixelBox;
struct ViewBasis;
struct WorldTables;

// What the cockpit precomputes at start-up so that a frame writes its fixed
// parts instead of drawing them: the horizon of each attitude (filled in as
// attitudes are first flown), the frame overlay and the unpacked panel.
struct CockpitTables {
    HorizonTable horizon;
    FrameOverlay frame;
    PanelPixels panel{};
};

// After buildPanel has captured the panel. Draws nothing on the display;
// the queue is only borrowed.
void prepareCockpit(CockpitTables& cockpit, const PanelImage& panel, FillQueue& queue);

// The cockpit over the frame's picture: the frame (drawCockpitFrame), the
// panel and its needle (drawPanel). Where the frame's overlay fits, frame
// and panel are written from it in one go; outside drawnOver the page may
// be known to hold nothing but sky and ground (frameOverlayFits).
void drawCockpit(RasterDisplay& display, FillQueue& queue, const CockpitTables& cockpit,
                 const PixelBox& drawnOver, const WorldTables& world, const ViewBasis& basis);

}  // namespace tarnwick
