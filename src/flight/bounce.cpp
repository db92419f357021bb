/*
 * Copies the prev position over the current one, so prev must already be set, and negates the
 * speed.
 */
#include "flight/bounce.h"

#include "common/conversions.h"
#include "flight/flight_state.h"

namespace tarnwick {

void bounce(FlightState& flight) {
    flight.speed = wrap16(-flight.speed);
    flight.posX = flight.prevX;
    flight.posY = flight.prevY;
    flight.posZ = flight.prevZ;
}

}  // namespace tarnwick
