#pragma once

namespace tarnwick {

struct Program;

// Everything from setMode to the initial FlightState, in its fixed order.
// False when the host asked to end the program on the title screen.
bool startUp(Program& program);

}  // namespace tarnwick
