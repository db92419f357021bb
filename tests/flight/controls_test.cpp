/*
 * Flies a FlightState frame by frame through applyControls and checks the rates, angles and
 * position that result. The fixture's frame() loads a fake device, latches its buttons and applies
 * the controls, so state carries over between frames unless a test resets it. The expected numbers
 * share a pattern: the stick changes turn rate or speed by 4, the heading or position moves by the
 * new value, and only then does it decay by 2 within its limits.
 */
#include "flight/controls.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/angle_tables.h"
#include "flight/flight_state.h"
#include "input/joystick.h"
#include "support/fake_joystick.h"

namespace tarnwick {
namespace {

using testing::FakeJoystick;

constexpr uint8_t low = 0;  // left on axis 0, forward on axis 1
constexpr uint8_t rest = 75;
constexpr uint8_t high = 200;  // right on axis 0, back on axis 1

// GoogleTest builds a new fixture for each test, so the flight starts from its defaults and the
// tables are rebuilt every time.
class Controls : public ::testing::Test {
protected:
    void SetUp() override { buildAngleTables(tables); }

    // One frame: set the stick and buttons, latch the buttons, fly.
    void frame(uint8_t axis0, uint8_t axis1, bool climb = false, bool descend = false) {
        device.axes = {axis0, axis1, rest, rest};
        device.buttons = {climb, descend, false, false};
        // Must come before applyControls, which reads the latches and clears them by reading; a
        // button held down therefore has to be latched again every frame.
        joystick.pollButtons();
        applyControls(flight, joystick, tables);
    }

    AngleTables tables;
    FakeJoystick device;
    Joystick joystick{&device};
    FlightState flight;
};

// The rest band includes both its ends, so the nine pairings leave a fresh state unchanged.
TEST_F(Controls, CentredStickChangesNothingIncludingReadingsOf50And100) {
    constexpr uint8_t centred[] = {50, 75, 100};
    for (uint8_t a : centred) {
        for (uint8_t b : centred) frame(a, b);
    }
    const FlightState initial;
    EXPECT_EQ(flight.posX, initial.posX);
    EXPECT_EQ(flight.posY, initial.posY);
    EXPECT_EQ(flight.posZ, initial.posZ);
    EXPECT_EQ(flight.heading, initial.heading);
    EXPECT_EQ(flight.turnRate, 0);
    EXPECT_EQ(flight.speed, 0);
    EXPECT_EQ(flight.climbRate, 0);
    EXPECT_EQ(flight.bankAngle, 0);
    EXPECT_EQ(flight.pitchAngle, 0);
}

// The first frame takes both values to 0 - 4 = -4, which decays to -2. The opposite push then
// gives -2 + 4 = 2, which decays to 0.
TEST_F(Controls, ReadingsJustPastTheRestBandMoveTheStick) {
    frame(49, 101);
    EXPECT_EQ(flight.turnRate, -2);
    EXPECT_EQ(flight.speed, -2);
    frame(101, 49);
    EXPECT_EQ(flight.turnRate, 0);
    EXPECT_EQ(flight.speed, 0);
}

// The heading moves by the rate before decay, divided by 5 and rounded. Frame 0 steps by 4 / 5, so
// 1, and leaves a rate of 2. From frame 7 on, 14 + 4 = 18 steps by 4 and ends at 14 again.
TEST_F(Controls, StickRightFromRestBuildsToAFullTurn) {
    flight.heading = 0;
    const std::vector<int> headingSteps = {1, 1, 2, 2, 2, 3, 3, 4, 4, 4};
    const std::vector<int> turnRates = {2, 4, 6, 8, 10, 12, 14, 14, 14, 14};
    for (size_t i = 0; i < headingSteps.size(); ++i) {
        const int before = flight.heading;
        frame(high, rest);
        EXPECT_EQ(flight.heading - before, headingSteps[i]) << "frame " << i;
        EXPECT_EQ(flight.turnRate, turnRates[i]) << "frame " << i;
        EXPECT_EQ(flight.bankAngle, 360 - turnRates[i]) << "frame " << i;
    }
}

// The rates 14, 12, 10, 8, 6, 4 and 2, each over 5 and rounded, give 3, 2, 2, 2, 1, 1 and 0: 11 in
// all.
TEST_F(Controls, ReleasedAfterAFullRightTurnTheHeadingRunsOn11Degrees) {
    flight.heading = 0;
    for (int i = 0; i < 20; ++i) frame(high, rest);
    ASSERT_EQ(flight.turnRate, 14);
    const int released = flight.heading;
    const std::vector<int> headingSteps = {3, 2, 2, 2, 1, 1, 0, 0};
    for (size_t i = 0; i < headingSteps.size(); ++i) {
        const int before = flight.heading;
        frame(rest, rest);
        EXPECT_EQ(flight.heading - before, headingSteps[i]) << "frame " << i;
    }
    EXPECT_EQ(flight.heading - released, 11);
    EXPECT_EQ(flight.turnRate, 0);
    EXPECT_EQ(flight.bankAngle, 0);
}

TEST_F(Controls, StickForwardMovesAtTheSpeedBeforeItsDecay) {
    flight.heading = 0;  // straight along +z
    for (int i = 0; i < 24; ++i) {
        const int before = flight.posZ;
        frame(rest, low);
        // The speed flown includes this frame's push, and the position moves twice that. Frame 18
        // flies 36 + 4 = 40 and keeps 38; later frames fly 38 + 4 = 42, or 84 units, and still
        // keep 38.
        const int used = i < 19 ? 4 + 2 * i : 42;
        const int after = i < 19 ? 2 + 2 * i : 38;
        EXPECT_EQ(flight.posZ - before, 2 * used) << "frame " << i;
        EXPECT_EQ(flight.speed, after) << "frame " << i;
        EXPECT_EQ(flight.pitchAngle, after / 2) << "frame " << i;
    }
    EXPECT_EQ(flight.posX, -1000);
    EXPECT_EQ(flight.pitchAngle, 19);
}

TEST_F(Controls, StickBackReversesDownToTheBackwardClamp) {
    flight.heading = 0;
    for (int i = 0; i < 18; ++i) {
        const int before = flight.posZ;
        frame(rest, high);
        // Frame 11 flies -22 - 4 = -26 and keeps the limit, -24. Later frames fly -28, and the
        // nose stays at 360 - 12 = 348.
        const int used = i < 12 ? -4 - 2 * i : -28;
        const int after = i < 12 ? -2 - 2 * i : -24;
        EXPECT_EQ(flight.posZ - before, 2 * used) << "frame " << i;
        EXPECT_EQ(flight.speed, after) << "frame " << i;
        EXPECT_EQ(flight.pitchAngle, 360 + after / 2) << "frame " << i;
    }
    EXPECT_EQ(flight.pitchAngle, 348);
}

// The altitude moves by the climb rate left at the end of the update, whereas heading and
// horizontal position use the value before decay.
TEST_F(Controls, ClimbButtonEveryFrameRisesAt11UnitsAtMost) {
    for (int i = 0; i < 15; ++i) {
        const int before = flight.posY;
        frame(rest, rest, true, false);
        const int rate = i < 11 ? i + 1 : 11;
        EXPECT_EQ(flight.climbRate, rate) << "frame " << i;
        EXPECT_EQ(flight.posY - before, rate) << "frame " << i;
    }
}

TEST_F(Controls, ClimbButtonReportedEverySecondFrameAlternatesOneAndZero) {
    for (int i = 0; i < 10; ++i) {
        const int before = flight.posY;
        frame(rest, rest, i % 2 == 0, false);
        EXPECT_EQ(flight.climbRate, i % 2 == 0 ? 1 : 0) << "frame " << i;
        EXPECT_EQ(flight.posY - before, i % 2 == 0 ? 1 : 0) << "frame " << i;
    }
}

// Where the rate settles depends on the side it comes from. After a descent it stops at -1, so the
// helicopter goes on sinking one unit a frame.
TEST_F(Controls, BothButtonsSettleAtZeroFromAboveAndMinusOneFromBelow) {
    flight.climbRate = 5;
    for (int expected : {4, 3, 2, 1, 0, 0, 0}) {
        frame(rest, rest, true, true);
        EXPECT_EQ(flight.climbRate, expected);
    }
    flight.climbRate = -5;
    for (int expected : {-4, -3, -2, -1, -1, -1}) {
        const int before = flight.posY;
        frame(rest, rest, true, true);
        EXPECT_EQ(flight.climbRate, expected);
        EXPECT_EQ(flight.posY - before, expected);
    }
}

// Turn rate and speed lose 2 a frame and climb rate loses 1; each stays at zero once there.
TEST_F(Controls, NothingHeldDecaysEveryRateToZero) {
    flight.turnRate = -8;
    flight.speed = 6;
    flight.climbRate = -3;
    // clang-format off
    const std::vector<std::array<int, 3>> expected = {
        {-6, 4, -2}, {-4, 2, -1}, {-2, 0, 0}, {0, 0, 0}, {0, 0, 0},
    };
    // clang-format on
    for (const auto& [turnRate, speed, climbRate] : expected) {
        frame(rest, rest);
        EXPECT_EQ(flight.turnRate, turnRate);
        EXPECT_EQ(flight.speed, speed);
        EXPECT_EQ(flight.climbRate, climbRate);
    }
}

TEST_F(Controls, HeadingWrapsIntoZeroTo360AndKeeps360) {
    struct Case {
        int16_t heading;
        int16_t turnRate;
        uint8_t axis0;
        int16_t expected;
    };
    // clang-format off
    constexpr Case cases[] = {
        {358, 14, high, 2},    // 18 / 5 rounds to +4
        {357, 14, rest, 360},  // 14 / 5 rounds to +3; 360 stays
        {360, 4, rest, 1},     // +1
        {1, -14, rest, 358},   // -3
        {0, -4, rest, 359},    // -1
        {2, -10, rest, 0},     // -2 lands on 0 exactly
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts each case afresh so no rate carries over. At rest the given rate is used as it
        // is, while high adds 4 first: 358 + 4 = 362 becomes 2.
        flight = FlightState{};
        flight.heading = c.heading;
        flight.turnRate = c.turnRate;
        frame(c.axis0, rest);
        EXPECT_EQ(flight.heading, c.expected) << c.heading << " with rate " << c.turnRate;
    }
}

// The floor holds the altitude but lets the climb rate fall on to -11. Climbing then gains 3 a
// frame while the rate stays negative, 2 from the button and 1 from decay, and the altitude moves
// only once the rate is positive.
TEST_F(Controls, AtTheFloorClimbRateRunsBackUpBeforeTheAltitudeRises) {
    flight.posY = 50;
    for (int i = 0; i < 15; ++i) frame(rest, rest, false, true);
    EXPECT_EQ(flight.climbRate, -11);
    EXPECT_EQ(flight.posY, 50);

    // clang-format off
    const std::vector<std::array<int, 2>> expected = {
        {-8, 50}, {-5, 50}, {-2, 50}, {0, 50}, {1, 51}, {2, 53},
    };
    // clang-format on
    for (const auto& [climbRate, posY] : expected) {
        frame(rest, rest, true, false);
        EXPECT_EQ(flight.climbRate, climbRate);
        EXPECT_EQ(flight.posY, posY);
    }
}

// The backward limit applies after the move: -38 + 4 = -34 is flown in full, 68 units back, and
// only then is the speed cut to -24.
TEST_F(Controls, AfterABounceAtFullSpeedTheNextStepGoesBack68) {
    flight.heading = 0;
    flight.speed = -38;  // 38 reversed by the scene pass
    const int before = flight.posZ;
    frame(rest, low);
    EXPECT_EQ(flight.posZ - before, -68);
    EXPECT_EQ(flight.speed, -24);
}

TEST_F(Controls, ReadsAxis0ThenAxis1EachFromItsOwnSample) {
    // First sample: axis 0 left. Second: axis 1 back. Any other order or a
    // reused sample sees the stick centred on one of the axes.
    device.samples = {{low, rest, rest, rest}, {rest, high, rest, rest}};
    applyControls(flight, joystick, tables);
    EXPECT_EQ(device.sampleCount, 2u);
    EXPECT_EQ(flight.turnRate, -2);
    EXPECT_EQ(flight.speed, -2);
}

TEST_F(Controls, ReadsBothLatchedButtons) {
    device.buttons = {true, true, false, false};
    joystick.pollButtons();
    applyControls(flight, joystick, tables);
    // Both latches were read, and so cleared, by this call.
    EXPECT_EQ(joystick.buttonPressed(0), 0);
    EXPECT_EQ(joystick.buttonPressed(2), 0);
}

// With no device the axes read 0, which is full left and forward. Twenty frames reach both limits;
// the next turns by -18 / 5, rounded to -4. Adding 360 allows for a heading that wraps below 0.
TEST(ControlsNoJoystick, AxesReadingZeroTurnLeftAndFlyForwardAtFullSpeed) {
    AngleTables tables;
    buildAngleTables(tables);
    Joystick joystick;
    FlightState flight;
    for (int i = 0; i < 20; ++i) applyControls(flight, joystick, tables);
    EXPECT_EQ(flight.turnRate, -14);
    EXPECT_EQ(flight.speed, 38);
    const int before = flight.heading;
    applyControls(flight, joystick, tables);
    EXPECT_EQ((before - flight.heading + 360) % 360, 4);
    EXPECT_EQ(flight.climbRate, 0);
}

TEST_F(Controls, LongRandomFlightKeepsEveryRateAndAngleInRange) {
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> axis(0, 255);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> bounce(0, 49);
    for (int i = 0; i < 20000; ++i) {
        // Reverses the speed about once in 50 frames, as a bounce does. That can give -38, below
        // the range checked, but the frame that follows brings it back to -24 or above.
        if (bounce(random) == 0) flight.speed = static_cast<int16_t>(-flight.speed);
        frame(static_cast<uint8_t>(axis(random)), static_cast<uint8_t>(axis(random)), coin(random) == 1,
              coin(random) == 1);
        const int bank = flight.bankAngle;
        const int pitch = flight.pitchAngle;
        // A left turn banks by 2 to 14 and a right turn by 360 less that, so 346 to 358; level is
        // 0, never 360. Pitch is half the speed, up to 19 forward and down to 360 - 12 backward.
        ASSERT_TRUE((bank >= 0 && bank <= 14) || (bank >= 346 && bank <= 358)) << bank;
        ASSERT_EQ(bank % 2, 0) << bank;
        ASSERT_TRUE((pitch >= 0 && pitch <= 19) || (pitch >= 348 && pitch <= 359)) << pitch;
        ASSERT_TRUE(flight.heading >= 0 && flight.heading <= 360) << flight.heading;
        ASSERT_TRUE(flight.turnRate >= -14 && flight.turnRate <= 14) << flight.turnRate;
        ASSERT_TRUE(flight.speed >= -24 && flight.speed <= 38) << flight.speed;
        ASSERT_EQ(flight.speed % 2, 0) << flight.speed;
        ASSERT_TRUE(flight.climbRate >= -11 && flight.climbRate <= 11) << flight.climbRate;
        ASSERT_GE(flight.posY, 50);
    }
}

// Positions wrap by 65536: 32764 + 84 = 32848 becomes -32688. The steps are twice the pushed
// speeds, 42 and -28.
TEST_F(Controls, HorizontalPositionWrapsAtTheSeam) {
    struct Case {
        int16_t heading;
        int16_t posX, posZ;
        int16_t speed;
        uint8_t axis1;
        int16_t expectedX, expectedZ;
    };
    // clang-format off
    constexpr Case cases[] = {
        {90, 32764, 400, 38, low, -32688, 400},     // +84 along x
        {270, -32760, 400, 38, low, 32692, 400},    // -84 along x
        {0, -1000, 32700, 38, low, -1000, -32752},  // +84 along z
        {0, -1000, -32760, -24, high, -1000, 32720},  // -56 along z
    };
    // clang-format on
    for (const Case& c : cases) {
        flight = FlightState{};
        flight.heading = c.heading;
        flight.posX = c.posX;
        flight.posZ = c.posZ;
        flight.speed = c.speed;
        frame(rest, c.axis1);
        EXPECT_EQ(flight.posX, c.expectedX) << "heading " << c.heading;
        EXPECT_EQ(flight.posZ, c.expectedZ) << "heading " << c.heading;
    }
}

// Altitude is held at its top instead of wrapping: 32760 + 11 would be 32771.
TEST_F(Controls, AltitudeStopsAt32767WhileTheClimbRateGoesOn) {
    flight.posY = 32760;
    flight.climbRate = 10;
    frame(rest, rest, true, false);
    EXPECT_EQ(flight.climbRate, 11);
    EXPECT_EQ(flight.posY, 32767);
    frame(rest, rest, true, false);
    EXPECT_EQ(flight.climbRate, 11);
    EXPECT_EQ(flight.posY, 32767);
}

}  // namespace
}  // namespace tarnwick
