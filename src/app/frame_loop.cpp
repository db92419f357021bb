#include "app/frame_loop.h"

#include "app/key_poll.h"
#include "app/program.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "flight/controls.h"
#include "render/face_painting.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"

namespace tarnwick {

bool runFrame(Program& program, FrameObserver* observer) {
    FlightState& flight = program.flight;
    RasterDisplay& display = program.display;

    startFaceList(program.frame);
    const ViewBasis basis = takeViewBasis(program.angles, flight);
    scenePass(flight, program.world, program.angles, basis, program.frame);
    display.clearPage();
    drawHorizon(display, program.fillQueue, program.angles, flight.bankAngle, flight.pitchAngle);
    if (program.frame.visibleFaceCount != 0) paintFaces(display, program.fillQueue, program.faceOutline, program.frame);
    if (observer) observer->facesPainted(program);
    drawCockpitFrame(display, program.fillQueue);
    drawPanel(display, program.panel, program.world, basis);

    // The first frame is drawn on the shown page 0; from then on each frame
    // is drawn on the hidden page and shown whole by this swap.
    display.setPages(program.nextDrawPage, 1 - program.nextDrawPage);
    program.nextDrawPage = static_cast<int16_t>(1 - program.nextDrawPage);

    flight.prevX = flight.posX;
    flight.prevY = flight.posY;
    flight.prevZ = flight.posZ;

    if (pollKey(display, program.keyboard).view() == " " || program.keyboard.endRequested()) return false;
    applyControls(flight, program.joystick, program.angles);
    return true;
}

void runFrameLoop(Program& program) {
    while (runFrame(program)) {
    }
}

}  // namespace tarnwick
