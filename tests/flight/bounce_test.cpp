/*
 * Checks that bounce() puts a helicopter back at its previous position with its speed negated, and
 * that the other motion fields compared here keep their values.
 */
#include "flight/bounce.h"

#include <gtest/gtest.h>

#include <tuple>

#include "flight/flight_state.h"

namespace tarnwick {
namespace {

TEST(Bounce, SetsTheHelicopterBackAndReversesItsSpeedAndNothingElse) {
    FlightState flight;
    flight.prevX = 10;
    flight.prevY = 300;
    flight.prevZ = -40;
    flight.posX = 50;
    flight.posY = 310;
    flight.posZ = -2;
    flight.speed = 38;
    flight.heading = 200;
    flight.turnRate = 6;
    flight.climbRate = 3;
    // Copied before the call, so fields that must not change are compared with what they held
    // beforehand.
    FlightState expected = flight;
    expected.posX = 10;
    expected.posY = 300;
    expected.posZ = -40;
    expected.speed = -38;

    bounce(flight);
    EXPECT_EQ(std::tie(flight.posX, flight.posY, flight.posZ, flight.speed),
              std::tie(expected.posX, expected.posY, expected.posZ, expected.speed));
    EXPECT_EQ(std::tie(flight.prevX, flight.prevY, flight.prevZ, flight.heading, flight.turnRate, flight.climbRate),
              std::tie(expected.prevX, expected.prevY, expected.prevZ, expected.heading, expected.turnRate,
                       expected.climbRate));
    // Two hits in one pass (two overlapping spheres) cancel the reversal.
    bounce(flight);
    // The second call negates -38 back to 38, but the position stays at 10 because prevX was never
    // touched.
    EXPECT_EQ(flight.speed, 38);
    EXPECT_EQ(flight.posX, 10);
}

}  // namespace
}  // namespace tarnwick
