#include "flight/controls.h"

namespace tarnwick {

void applyControls(FlightState&, Joystick&, const AngleTables&) {}

}  // namespace tarnwick
