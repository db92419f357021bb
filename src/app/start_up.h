#pragma once

namespace tarnwick {

struct Program;

// Everything from setMode to the initial FlightState, in its fixed order.
void startUp(Program& program);

}  // namespace tarnwick
