#pragma once

namespace tarnwick {

struct FlightState;
struct AngleTables;
class Joystick;

void applyControls(FlightState& flight, Joystick& joystick, const AngleTables& tables);

}  // namespace tarnwick
