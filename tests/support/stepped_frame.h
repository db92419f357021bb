#pragma once

#include "app/key_poll.h"
#include "app/program.h"
#include "cockpit/cockpit_frame.h"
#include "cockpit/horizon.h"
#include "cockpit/instrument_panel.h"
#include "flight/controls.h"
#include "render/face_painting.h"
#include "render/scene_pass.h"
#include "render/view_transform.h"

namespace tarnwick::testing {

// One frame run step by step from the public steps, as runFrame runs them,
// with a look at the program between the faces and the cockpit frame
// (which runFrame has no place for), given the box where the page may
// differ from the horizon table's sky and ground. False when SPACE ended
// the flight. frame_loop_test holds it to runFrame over a whole flight.
template <class AfterFaces>
bool runFrameSteps(Program& program, AfterFaces afterFaces) {
    FlightState& flight = program.flight;
    RasterDisplay& display = program.display;
    FillQueue& queue = program.fillQueue;
    startFaceList(program.frame);
    const ViewBasis basis = takeViewBasis(program.angles, flight);
    scenePass(flight, program.world, program.angles, basis, program.frame);
    PixelBox drawnOver =
        drawHorizon(display, queue, program.angles, program.horizonTable, flight.bankAngle, flight.pitchAngle);
    if (program.frame.visibleFaceCount != 0) {
        drawnOver.include(paintFaces(display, queue, program.faceOutline, program.frame));
    }
    afterFaces(static_cast<const Program&>(program), static_cast<const PixelBox&>(drawnOver));
    const bool panelStripWritten = drawCockpitFrame(display, queue, program.frameOverlay, drawnOver);
    drawPanel(display, program.panel, program.world, basis, panelStripWritten);
    display.setPages(program.nextDrawPage, 1 - program.nextDrawPage);
    program.nextDrawPage = static_cast<int16_t>(1 - program.nextDrawPage);
    flight.prevX = flight.posX;
    flight.prevY = flight.posY;
    flight.prevZ = flight.posZ;
    if (pollKey(display, program.keyboard).view() == " " || program.keyboard.endRequested()) return false;
    applyControls(flight, program.joystick, program.angles);
    return true;
}

}  // namespace tarnwick::testing
