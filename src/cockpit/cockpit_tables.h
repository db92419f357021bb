#pragma once

#include "cockpit/frame_overlay.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"

namespace tarnwick {

class FillQueue;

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

}  // namespace tarnwick
