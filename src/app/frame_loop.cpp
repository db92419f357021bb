#include "app/frame_loop.h"

#include "app/key_poll.h"
#include "app/program.h"
#include "cockpit/cockpit_tables.h"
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
    // The horizon's fills need a cleared page; the rows the horizon table
    // remembers cover every pixel, so for those attitudes the clear would be
    // written over at once. (The clear also homes the text cursor, which
    // nothing prints with in flight; the first frame, whose attitude the
    // table cannot hold yet, always clears.)
    const bool horizonFromTable = program.cockpit.horizon.covers(flight.bankAngle, flight.pitchAngle);
    if (!horizonFromTable) display.clearPage();
    drawHorizon(display, program.fillQueue, program.angles, program.cockpit.horizon, flight.bankAngle,
                flight.pitchAngle);
    // A horizon from the table is sky and ground alone; the cockpit frame's
    // checks need look only where the faces may have drawn over it.
    PixelBox drawnOver = horizonFromTable ? PixelBox{} : wholePage;
    if (program.frame.visibleFaceCount != 0) {
        drawnOver.include(paintFaces(display, program.fillQueue, program.faceOutline, program.frame));
    }
    if (observer) observer->facesPainted(program);
    drawCockpit(display, program.fillQueue, program.cockpit, drawnOver, program.world, basis);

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
