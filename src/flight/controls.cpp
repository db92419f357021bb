#include "flight/controls.h"

#include <algorithm>

#include "common/angle_tables.h"
#include "common/conversions.h"
#include "flight/flight_state.h"
#include "input/joystick.h"

namespace tarnwick {

namespace {

constexpr int16_t fullCircle = 360;
constexpr int16_t pressed = -1;

// The horizontal position wraps like every other 16-bit sum, so the world
// repeats every 65536 units and the view stays continuous across the seam.
int16_t stepAlong(int16_t position, int16_t speed, float component) {
    const double moved = roundTiesEven(position + speed * static_cast<double>(component) * moveScale);
    return wrap16(static_cast<int32_t>(moved));
}

}  // namespace

void steerStage(FlightState& flight, Joystick& joystick) {
    const int16_t reading = joystick.readAxis(0);
    if (reading < axisLow) flight.turnRate = wrap16(flight.turnRate - turnStep);
    if (reading > axisHigh) flight.turnRate = wrap16(flight.turnRate + turnStep);

    // The heading takes the rate before its decay. 360 is left as it is: it
    // indexes the tables like 0 does.
    int16_t heading = roundTo16(flight.heading + flight.turnRate / static_cast<double>(turnDivisor));
    if (heading < 0) heading = static_cast<int16_t>(heading + fullCircle);
    if (heading > fullCircle) heading = static_cast<int16_t>(heading - fullCircle);
    flight.heading = heading;

    // A rate past the limit is decayed twice, which holds a held stick at 14
    // after the frame while 18 is used for the heading.
    if (flight.turnRate > 0) flight.turnRate = static_cast<int16_t>(flight.turnRate - turnDamping);
    if (flight.turnRate < 0) flight.turnRate = static_cast<int16_t>(flight.turnRate + turnDamping);
    if (flight.turnRate > turnLimit) flight.turnRate = static_cast<int16_t>(flight.turnRate - turnDamping);
    if (flight.turnRate < -turnLimit) flight.turnRate = static_cast<int16_t>(flight.turnRate + turnDamping);
}

void driveStage(FlightState& flight, Joystick& joystick, const AngleTables& tables) {
    const int16_t reading = joystick.readAxis(1);
    if (reading < axisLow) flight.speed = wrap16(flight.speed + speedStep);
    if (reading > axisHigh) flight.speed = wrap16(flight.speed - speedStep);

    // The step uses the speed before its decay and clamp: with the stick
    // held forward it is taken at 42, though 38 is left after the frame.
    flight.posX = stepAlong(flight.posX, flight.speed, tables.sinTable[flight.heading]);
    flight.posZ = stepAlong(flight.posZ, flight.speed, tables.cosTable[flight.heading]);

    if (flight.speed > 0) flight.speed = static_cast<int16_t>(flight.speed - speedDamping);
    if (flight.speed < 0) flight.speed = static_cast<int16_t>(flight.speed + speedDamping);
    if (flight.speed > speedMax) flight.speed = speedMax;
    if (flight.speed < speedMin) flight.speed = speedMin;
}

void climbStage(FlightState& flight, Joystick& joystick) {
    // Each button's step is followed by its own decay, so holding both sinks
    // by one unit per frame instead of hovering.
    if (joystick.buttonPressed(0) == pressed) flight.climbRate = wrap16(flight.climbRate + climbStep);
    if (flight.climbRate > climbLimit) flight.climbRate = climbLimit;
    if (flight.climbRate > 0) flight.climbRate = static_cast<int16_t>(flight.climbRate - 1);

    if (joystick.buttonPressed(2) == pressed) flight.climbRate = wrap16(flight.climbRate - climbStep);
    if (flight.climbRate < -climbLimit) flight.climbRate = -climbLimit;
    if (flight.climbRate < 0) flight.climbRate = static_cast<int16_t>(flight.climbRate + 1);

    // The altitude stops at the top of the 16-bit range instead of wrapping
    // round to the floor.
    const int32_t altitude = std::min<int32_t>(flight.posY + flight.climbRate, INT16_MAX);
    flight.posY = static_cast<int16_t>(std::max<int32_t>(altitude, floorAltitude));
}

void attitudeStage(FlightState& flight) {
    int16_t bank = wrap16(-flight.turnRate);
    if (bank < 0) bank = static_cast<int16_t>(bank + fullCircle);
    flight.bankAngle = bank;

    int16_t pitch = roundTo16(flight.speed / static_cast<double>(pitchDivisor));
    if (pitch < 0) pitch = static_cast<int16_t>(pitch + fullCircle);
    flight.pitchAngle = pitch;
}

void applyControls(FlightState& flight, Joystick& joystick, const AngleTables& tables) {
    steerStage(flight, joystick);
    driveStage(flight, joystick, tables);
    climbStage(flight, joystick);
    attitudeStage(flight);
}

}  // namespace tarnwick
