#pragma once

namespace tarnwick {

struct FlightState;

// The helicopter has flown into an object's collision sphere: it is set back
// to where the previous frame left it, and its speed is reversed, so it
// backs away at the speed it came in. The scene pass finds the hit and calls
// this in the middle of its walk over the objects.
void bounce(FlightState& flight);

}  // namespace tarnwick
