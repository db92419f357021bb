/*
 * Passes frameSteps in from here, so that the shortcuts use the frame's steps without including
 * its header.
 */
#include "cockpit/prepare_cockpit.h"

#include "cockpit/cockpit_frame.h"
#include "cockpit/shortcuts/cockpit_shortcuts.h"

namespace tarnwick {

void prepareCockpit(CockpitShortcuts& shortcuts, const PanelImage& panel, FillQueue& queue) {
    prepareShortcuts(shortcuts, panel, queue, frameSteps);
}

}  // namespace tarnwick
