#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "app/entry.h"
#include "app/program.h"
#include "app/start_up.h"
#include "support/fake_backend.h"
#include "support/fake_joystick.h"
#include "support/scripted_flight.h"
#include "support/stepped_frame.h"

namespace tarnwick {
namespace {

struct Flight {
    explicit Flight(std::deque<std::vector<KeyText>> batches)
        : keys(std::move(batches)), program(std::make_unique<Program>(Backend{&output, &keys, &stick, nullptr})) {
        stick.axes = {75, 0, 75, 75};  // held forward, no buttons
    }

    int run() { return runTarnwick(*program, errors); }

    testing::RecordingOutput output;
    testing::ScheduledKeys keys;
    testing::FakeJoystick stick;
    std::unique_ptr<Program> program;
    std::ostringstream errors;
};

TEST(FrameLoop, FirstFrameIsDrawnOnTheShownPageThenPagesAlternate) {
    // Title key, then four empty polls, then SPACE in the fifth frame.
    Flight flight({{testing::key('x')}, {}, {}, {}, {}, {testing::key(' ')}});
    EXPECT_EQ(flight.run(), 0);
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(flight.output.swaps, expected);
    // Frame k is drawn on the page the swap of frame k - 1 made the drawing
    // page: 0 (with page 0 shown), then 1, 0, 1, 0.
    EXPECT_EQ(flight.program->nextDrawPage, 0);
    EXPECT_TRUE(flight.errors.str().empty());
}

TEST(FrameLoop, SpaceEndsAfterTheFrameIsShownWithoutApplyingItsControls) {
    Flight flight({{testing::key('x')}, {}, {}, {testing::key(' ')}});
    EXPECT_EQ(flight.run(), 0);
    EXPECT_EQ(flight.output.swaps.size(), 3u);
    // Two frames of stick forward from rest leave speed 4; the third frame's
    // controls would have made it 6.
    EXPECT_EQ(flight.program->flight.speed, 4);
}

TEST(FrameLoop, KeysTypedDuringLoadingAreTakenOnePerFrame) {
    // The title key arrives with three more behind it: SPACE, third in line,
    // ends the program in the third frame.
    Flight flight({{testing::key('x'), testing::key('a'), KeyText::scanCode(75), testing::key(' ')}});
    EXPECT_EQ(flight.run(), 0);
    EXPECT_EQ(flight.output.swaps.size(), 3u);
}

TEST(FrameLoop, AHostEndRequestEndsAfterTheFrameInProgress) {
    Flight flight({{testing::key('x')}});
    flight.keys.endFromPump = 3;  // during the second frame's key poll
    EXPECT_EQ(flight.run(), 0);
    EXPECT_EQ(flight.output.swaps.size(), 2u);
}

TEST(FrameLoop, AHostEndRequestOnTheTitleScreenEndsWithoutFlying) {
    Flight flight({{}, {}});
    flight.keys.endFromPump = 2;
    EXPECT_EQ(flight.run(), 0);
    EXPECT_TRUE(flight.output.swaps.empty());
}

TEST(FrameLoop, PreviousPositionIsSavedAfterTheSwapBeforeTheControls) {
    Flight flight({{testing::key('x')}});
    startUp(*flight.program);
    EXPECT_TRUE(runFrame(*flight.program));
    const FlightState& f = flight.program->flight;
    // The saved position is where the frame was drawn from; the controls
    // then moved the helicopter 8 units along +x (speed 4, heading 90).
    EXPECT_EQ(f.prevX, -1000);
    EXPECT_EQ(f.prevY, 150);
    EXPECT_EQ(f.prevZ, 400);
    EXPECT_EQ(f.posX, -992);
    EXPECT_EQ(f.posZ, 400);
}

// The soak test looks between the steps through runFrameSteps: it must be
// the frame runFrame runs, page for page and state for state.
TEST(FrameLoop, TheStepsRunOneByOneGiveRunFramesFrames) {
    testing::ScriptedFlight whole(testing::flightScript("world-tour.txt"));
    testing::ScriptedFlight stepped(testing::flightScript("world-tour.txt"));
    ASSERT_TRUE(whole.startUp());
    ASSERT_TRUE(stepped.startUp());
    int64_t frames = 0;
    bool flying = true;
    while (flying) {
        flying = whole.runFrame();
        ASSERT_EQ(testing::runFrameSteps(stepped.program(), [](const Program&, const PixelBox&) {}), flying) << frames;
        ++frames;
        const Program& a = whole.program();
        const Program& b = stepped.program();
        ASSERT_TRUE(a.display.shown() == b.display.shown()) << "frame " << frames;
        ASSERT_EQ(a.nextDrawPage, b.nextDrawPage) << frames;
        ASSERT_TRUE(std::memcmp(&a.flight, &b.flight, sizeof a.flight) == 0) << "frame " << frames;
    }
    EXPECT_EQ(frames, whole.scriptFrames());
}

}  // namespace
}  // namespace tarnwick
