#include "app/start_up.h"

#include "app/program.h"
#include "app/title_screen.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/instrument_panel.h"
#include "common/angle_tables.h"
#include "render/frame_tables.h"
#include "world/world_tables.h"

namespace tarnwick {

bool startUp(Program& program) {
    program.display.setMode();
    if (!showTitleScreen(program.display, program.keyboard)) return false;
    loadDialsAndPalette(program.reader, program.world, program.display);
    sizeTables(program.world, program.frame);
    buildAngleTables(program.angles);
    // The dials are drawn over what the title left on the page, and
    // captured before the loading printout scrolls it.
    buildPanel(program.display, program.world, program.angles, program.panel);
    buildFrameOverlay(program.frameOverlay, program.fillQueue, frameSteps, program.panel);
    loadShapes(program.reader, program.world, program.display);
    program.flight = FlightState{};
    program.nextDrawPage = 1;
    return true;
}

}  // namespace tarnwick
