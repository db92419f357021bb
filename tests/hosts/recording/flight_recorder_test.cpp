#include "hosts/recording/flight_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/program.h"
#include "support/traced_flight.h"

namespace tarnwick {
namespace {

class StringSink final : public RecordingSink {
public:
    bool write(std::string_view chunk) override {
        ++writes;
        if (refuse) return false;
        text.append(chunk);
        return true;
    }
    std::string text;
    int writes = 0;
    bool refuse = false;
};

// A flight flown live: a stick that wanders about, and buttons held for a
// few frames at a time and latched by a poll that ticks on a rhythm of its
// own (every third frame, as 18.2 ticks a second fall among 60 frames), not
// once a frame as a script ticks it. SPACE comes in frame `frames`.
class LiveFlight final : public KeySource, public JoystickDevice {
public:
    explicit LiveFlight(int frames) : frames_(frames) {}
    void pumpKeys(KeyQueue& queue) override {
        if (frame_ == 0 && !titleDone_) {
            titleDone_ = true;
            queue.push(KeyText::character('x'));
            return;
        }
        ++frame_;
        const int phase = frame_ % 97;
        axes_ = {static_cast<uint8_t>(phase < 40   ? 150
                                      : phase < 60 ? 75
                                                   : 20),
                 static_cast<uint8_t>(phase < 30   ? 0
                                      : phase < 70 ? 80
                                                   : 140),
                 75, 75};
        down_ = {frame_ % 50 < 20, false, frame_ % 70 > 55, false};
        if (frame_ % 3 == 0 && joystick) joystick->pollButtons();
        if (frame_ == frames_) queue.push(KeyText::character(' '));
    }
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override { readings = axes_; }
    bool buttonDown(int button) override { return down_[button]; }

    Joystick* joystick = nullptr;

private:
    int frames_;
    int frame_ = 0;
    bool titleDone_ = false;
    std::array<uint8_t, axisCount> axes_{};
    std::array<bool, buttonCount> down_{};
};

std::vector<std::string> flyLive(int frames, StringSink& sink) {
    LiveFlight live(frames);
    testing::TracedOutput traced;
    FlightRecorder recorder(&traced, sink, "9.8.7", 60);
    auto program = std::make_unique<Program>(Backend{&recorder, &live, &live, nullptr, &recorder});
    traced.program = program.get();
    live.joystick = &program->joystick;
    std::ostringstream errors;
    EXPECT_EQ(runTarnwick(*program, errors), 0) << errors.str();
    EXPECT_TRUE(recorder.finish());
    EXPECT_EQ(recorder.framesRecorded(), frames);
    return traced.trace;
}

TEST(FlightRecorder, ARecordingReplaysIntoTheFramesThatWereFlown) {
    StringSink sink;
    const std::vector<std::string> flown = flyLive(1500, sink);
    ASSERT_EQ(flown.size(), 1500u);
    EXPECT_EQ(sink.text.substr(0, sink.text.find('\n')), "# tarnwick 9.8.7, 60 frames per second");
    // Equal frames share a line, and a long flight goes out in chunks.
    const auto lines = std::count(sink.text.begin(), sink.text.end(), '\n');
    EXPECT_LT(lines, 600);
    EXPECT_GT(sink.writes, 1);
    EXPECT_EQ(testing::replayTrace(sink.text), flown);
}

TEST(FlightRecorder, TheLastFrameRepeatsTheOneBeforeItAndAOneFrameFlightRests) {
    StringSink sink;
    flyLive(3, sink);
    // Frames 1 and 2 read the stick held right and forward, with no latch
    // yet (the poll first ticks in frame 3); frame 3 read SPACE, no controls.
    EXPECT_EQ(sink.text, "# tarnwick 9.8.7, 60 frames per second\n3 150 0 -\n");

    StringSink single;
    flyLive(1, single);
    EXPECT_EQ(single.text, "# tarnwick 9.8.7, 60 frames per second\n1 75 75 -\n");
}

TEST(FlightRecorder, ARefusedChunkIsReported) {
    StringSink sink;
    sink.refuse = true;
    FlightRecorder recorder(nullptr, sink, "1", 0);
    RasterDisplay display;
    recorder.pageShown(display);
    EXPECT_FALSE(recorder.finish());
}

TEST(FlightRecorder, AWorldOfItsOwnIsNamedOnTheSecondLine) {
    const WorldIdentity towers{"towers", std::string(64, 'd')};
    StringSink named;
    FlightRecorder inTowers(nullptr, named, "1", 60, towers);
    EXPECT_TRUE(inTowers.finish());
    EXPECT_EQ(named.text, "# tarnwick 1, 60 frames per second\n# world sha256:" + towers.hash + " towers\n");

    // The built-in world, by any name, keeps the format it always had.
    StringSink builtIn;
    FlightRecorder inBuiltIn(nullptr, builtIn, "1", 60, WorldIdentity{"mine", builtInWorld().hash});
    EXPECT_TRUE(inBuiltIn.finish());
    EXPECT_EQ(builtIn.text, "# tarnwick 1, 60 frames per second\n");
}

}  // namespace
}  // namespace tarnwick
