#pragma once

#include <cstdint>

#include "common/attributes_and_limits.h"

namespace tarnwick {

struct FlightState;
struct AngleTables;
class Joystick;

constexpr int16_t turnStep = 4;
constexpr float turnDivisor = 5.0f;  // turnRate counts fifths of a degree per frame
constexpr int16_t turnDamping = 2;
constexpr int16_t turnLimit = 14;

constexpr int16_t speedStep = 4;
constexpr float moveScale = 2.0f;  // world units per frame per unit of speed
constexpr int16_t speedDamping = 2;
constexpr int16_t speedMax = 38;
constexpr int16_t speedMin = -24;

constexpr int16_t climbStep = 2;
constexpr int16_t climbLimit = 12;
constexpr int16_t floorAltitude = 50;

constexpr float pitchDivisor = 2.0f;

// The whole flight model, once per frame: the four stages below in order.
// The joystick is read exactly once per input: axis 0, axis 1, then the
// latched buttons 0 (climb) and 2 (descend).
void applyControls(FlightState& flight, Joystick& joystick, const AngleTables& tables);

// Axis 0 into turnRate and heading.
void steerStage(FlightState& flight, Joystick& joystick);
// Axis 1 into speed and one step along the heading.
void driveStage(FlightState& flight, Joystick& joystick, const AngleTables& tables);
// Buttons 0 and 2 into climbRate and altitude.
void climbStage(FlightState& flight, Joystick& joystick);
// turnRate and speed into the bank and pitch the next frame shows.
void attitudeStage(FlightState& flight);

}  // namespace tarnwick
