#include "input/joystick.h"

#include <gtest/gtest.h>

#include "common/illegal_function_call.h"

namespace tarnwick {
namespace {

class ControlledDevice : public JoystickDevice {
public:
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override {
        ++samples;
        for (int a = 0; a < axisCount; ++a) {
            // A silent axis leaves the caller's entry untouched, and nothing else tells the caller
            // that it did not answer.
            if (answers[a]) readings[a] = axes[a];
        }
    }
    bool buttonDown(int button) override { return down[button]; }

    std::array<uint8_t, axisCount> axes{75, 75, 75, 75};
    std::array<bool, axisCount> answers{true, true, true, true};
    std::array<bool, buttonCount> down{};
    int samples = 0;
};

class CountingTicker : public ButtonTicker {
public:
    void start(Joystick& joystick) override {
        ++starts;
        started = &joystick;
    }
    void stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
    Joystick* started = nullptr;
};

TEST(Joystick, EveryAxisReadSamplesAllFourAxesAfresh) {
    ControlledDevice device;
    Joystick joystick(&device);
    device.axes = {10, 20, 30, 40};
    EXPECT_EQ(joystick.readAxis(0), 10);
    device.axes[1] = 140;
    EXPECT_EQ(joystick.readAxis(1), 140);
    // One sample for each readAxis, two in all. Each filled all four entries, so axis 3 holds 40
    // below although it was never asked for.
    EXPECT_EQ(device.samples, 2);
    EXPECT_EQ(joystick.axisReading()[3], 40);
}

TEST(Joystick, AnAxisThatDoesNotAnswerKeepsItsReading) {
    ControlledDevice device;
    Joystick joystick(&device);
    EXPECT_EQ(joystick.readAxis(2), 75);
    device.answers[2] = false;
    device.axes[2] = 200;
    // The device is sampled again here, but with the axis silent its 200 never gets across and the
    // 75 from the first read stands.
    EXPECT_EQ(joystick.readAxis(2), 75);
}

TEST(Joystick, MissingJoystickReadsZeroAndNoButton) {
    Joystick joystick;
    for (int16_t axis = 0; axis < 4; ++axis) EXPECT_EQ(joystick.readAxis(axis), 0);
    joystick.pollButtons();
    for (int16_t index = 0; index < 8; ++index) EXPECT_EQ(joystick.buttonPressed(index), 0);
}

TEST(Joystick, HeldButtonIsReportedAtMostOncePerTick) {
    ControlledDevice device;
    Joystick joystick(&device);
    device.down[0] = true;
    // Before the first tick nothing is latched.
    EXPECT_EQ(joystick.buttonPressed(0), 0);
    joystick.pollButtons();
    EXPECT_EQ(joystick.buttonPressed(0), -1);
    EXPECT_EQ(joystick.buttonPressed(0), 0);  // same tick: cleared
    joystick.pollButtons();
    EXPECT_EQ(joystick.buttonPressed(0), -1);
}

TEST(Joystick, APressBetweenTicksIsLostAndALatchOutlivesTheRelease) {
    ControlledDevice device;
    Joystick joystick(&device);
    device.down[1] = true;
    device.down[1] = false;  // released before any tick saw it
    joystick.pollButtons();
    // Index 2 asks for the latch of button 1, as index 0 does for button 0.
    EXPECT_EQ(joystick.buttonPressed(2), 0);
    device.down[1] = true;
    joystick.pollButtons();
    device.down[1] = false;
    EXPECT_EQ(joystick.buttonPressed(2), -1);  // latched while down, read after release
}

TEST(Joystick, OddIndicesReadTheCurrentStateAndLeaveTheLatch) {
    ControlledDevice device;
    Joystick joystick(&device);
    device.down[0] = true;
    joystick.pollButtons();
    EXPECT_EQ(joystick.buttonPressed(1), -1);
    EXPECT_EQ(joystick.buttonPressed(1), -1);
    EXPECT_EQ(joystick.buttonPressed(0), -1);  // the latch was untouched
    device.down[0] = false;
    EXPECT_EQ(joystick.buttonPressed(1), 0);
    EXPECT_EQ(joystick.buttonPressed(3), 0);
}

TEST(Joystick, PollStartsWithTheFirstJoystickOperationAndStopsAtTheEnd) {
    ControlledDevice device;
    CountingTicker ticker;
    {
        Joystick joystick(&device, &ticker);
        EXPECT_EQ(ticker.starts, 0);
        // A button read comes first and starts the ticker; the axis read after it must not start
        // it a second time.
        joystick.buttonPressed(4);
        joystick.readAxis(0);
        EXPECT_EQ(ticker.starts, 1);
        EXPECT_EQ(ticker.started, &joystick);
    }
    // The inner scope has ended, so this stop came from the Joystick's destruction.
    EXPECT_EQ(ticker.stops, 1);
}

// The range is checked even with no device attached. Axes 0 to 3 and button indices 0 to 7 pass,
// as the test of the missing joystick shows; the first value beyond either end throws.
TEST(Joystick, OutOfRangeAxisOrButtonIndexIsIllegal) {
    Joystick joystick;
    EXPECT_THROW(joystick.readAxis(4), IllegalFunctionCall);
    EXPECT_THROW(joystick.readAxis(-1), IllegalFunctionCall);
    EXPECT_THROW(joystick.buttonPressed(8), IllegalFunctionCall);
    EXPECT_THROW(joystick.buttonPressed(-1), IllegalFunctionCall);
}

}  // namespace
}  // namespace tarnwick
