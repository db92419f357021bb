/*
 * Looks up the view's sines and cosines with the angles as direct indexes, so each must lie within
 * the tables.
 */
#include "render/view_transform.h"

#include "common/angle_tables.h"
#include "flight/flight_state.h"

namespace tarnwick {

ViewBasis takeViewBasis(const AngleTables& tables, const FlightState& flight) {
    return ViewBasis{
        tables.cosTable[flight.heading],   tables.sinTable[flight.heading],    tables.cosTable[flight.bankAngle],
        tables.sinTable[flight.bankAngle], tables.cosTable[flight.pitchAngle], tables.sinTable[flight.pitchAngle],
    };
}

}  // namespace tarnwick
