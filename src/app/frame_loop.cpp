#include "app/frame_loop.h"

#include "app/key_poll.h"
#include "app/program.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"
#include "flight/controls.h"
#include "render/face_painting.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"

namespace tarnwick {

namespace {

// The first frame is drawn on the shown page 0; from then on each frame is
// drawn on the hidden page and shown whole by this swap.
void setPages(Program& program) {
    program.display.setPages(program.nextDrawPage, 1 - program.nextDrawPage);
    program.nextDrawPage = static_cast<int16_t>(1 - program.nextDrawPage);
}

// Where the next frame's scene pass puts the helicopter back on a bounce.
void keepPreviousPosition(FlightState& flight) {
    flight.prevX = flight.posX;
    flight.prevY = flight.posY;
    flight.prevZ = flight.posZ;
}

}  // namespace

bool runFrame(Program& program) {
    FlightState& flight = program.flight;
    RasterDisplay& display = program.display;
    FillQueue& queue = program.fillQueue;

    startFaceList(program.frame);
    const ViewBasis basis = takeViewBasis(program.angles, flight);
    scenePass(flight, program.world, program.angles, basis, program.frame);
    // Where the page may differ from the horizon table's sky and ground:
    // every step that draws before the cockpit frame adds its box to it.
    PixelBox drawnOver =
        drawHorizon(display, queue, program.angles, program.horizonTable, flight.bankAngle, flight.pitchAngle);
    if (program.frame.visibleFaceCount != 0) {
        drawnOver.include(paintFaces(display, queue, program.faceOutline, program.frame));
    }
    const bool panelStripWritten = drawCockpitFrame(display, queue, program.frameOverlay, drawnOver);
    drawPanel(display, program.panel, program.world, basis, panelStripWritten);
    setPages(program);
    keepPreviousPosition(flight);
    if (pollKey(display, program.keyboard).view() == " " || program.keyboard.endRequested()) return false;
    applyControls(flight, program.joystick, program.angles);
    return true;
}

void runFrameLoop(Program& program) {
    while (runFrame(program)) {}
}

}  // namespace tarnwick
