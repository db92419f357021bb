#pragma once

#include "cockpit/instrument_panel.h"

namespace tarnwick {

class FillQueue;
struct CockpitShortcuts;

// The cockpit's shortcuts made at start-up, after buildPanel has captured
// the panel: the panel as attributes and the frame overlay, made from the
// frame's own steps. Draws nothing on the display; the queue is only
// borrowed.
void prepareCockpit(CockpitShortcuts& shortcuts, const PanelImage& panel, FillQueue& queue);

}  // namespace tarnwick
