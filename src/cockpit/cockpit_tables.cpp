#include "cockpit/cockpit_tables.h"

namespace tarnwick {

void prepareCockpit(CockpitTables& cockpit, const PanelImage& panel, FillQueue& queue) {
    unpackPanel(panel, cockpit.panel);
    buildFrameOverlay(cockpit.frame, queue);
}

}  // namespace tarnwick
