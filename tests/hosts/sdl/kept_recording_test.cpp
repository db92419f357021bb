/*
 * Checks that a flight's recording can be saved from a second thread while the frame loop is stuck
 * in its display, and that saving happens once. Frames pass from the program to KeptRecording, on
 * to StallingDisplay and then to the scripted backend's own output. The display blocks on a chosen
 * frame, the test thread saves and reads the file, then lets the loop go and joins it. The saved
 * text is judged by replaying it and comparing traces.
 */
#include "hosts/sdl/kept_recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/entry.h"
#include "support/scripted_flight.h"
#include "support/temp_folder.h"
#include "support/traced_flight.h"

namespace tarnwick::sdl {
namespace {

using namespace std::chrono_literals;

// A display that stops answering as it is handed frame stallAt, as a
// stopped X server holds the frame loop inside Xlib, until let go.
class StallingDisplay final : public testing::TracedOutput {
public:
    // Keeps a reference to shows, which must outlive this display.
    StallingDisplay(PageOutput& shows, size_t stallAt) : shows_(shows), stallAt_(stallAt) {}

    void pageShown(const RasterDisplay& display) override {
        shows_.pageShown(display);
        std::unique_lock lock(mutex_);
        TracedOutput::pageShown(display);
        // The size equals stallAt_ for one frame only, so frames after the release pass straight
        // through.
        if (trace.size() != stallAt_) return;
        stalled_ = true;
        changed_.notify_all();
        // Waiting gives up the mutex, which lets waitForStall and release take it while this frame
        // is held.
        changed_.wait(lock, [this] { return released_; });
    }

    // The frames shown before the stall, once it has come.
    std::vector<std::string> waitForStall() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stalled_; });
        // The last entry is the frame still being held, so it is left out: a stall at 300 returns
        // 299 frames.
        return {trace.begin(), trace.end() - 1};
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    PageOutput& shows_;
    size_t stallAt_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    bool released_ = false;
};

class KeptRecordingTest : public tarnwick::testing::TempFolderTest {
protected:
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(KeptRecordingTest, KeptFromAnotherThreadWhileTheDisplayStallsItReplaysTheFramesShownAndIsKeptOnce) {
    const ParseResult played = parseScriptFile(tarnwick::testing::flightScript("slalom-run.txt"));
    ASSERT_TRUE(played.ok()) << played.error;
    constexpr size_t stallAt = 300;
    // A shorter script would never reach the stall, and waitForStall would wait for ever.
    ASSERT_GT(played.script.frameCount(), static_cast<int64_t>(stallAt));

    const std::string path = (dir / "flight.txt").string();
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, error)) << error;
    KeptRecording recording(file);
    replay::ScriptedBackend scripted(played.script, {}, nullptr);
    Backend backend = scripted.backend();
    StallingDisplay display(*backend.output, stallAt);
    recording.start(&display, "1", 60, builtInWorld());
    // The output and listener are replaced before Program is built from the backend.
    backend.output = &recording;
    backend.joystickListener = &recording;
    auto program = std::make_unique<Program>(backend);
    scripted.attach(*program);
    display.program = program.get();

    std::thread frameLoop([&] {
        std::ostringstream errors;
        EXPECT_EQ(runTarnwick(*program, errors), 0) << errors.str();
    });
    const std::vector<std::string> shown = display.waitForStall();
    // What the watchdog does: the frame loop is held mid-frame.
    const bool keptInTime = recording.keepWithin(1s, error);
    // Read while the loop is still held, so nothing written at the flight's end can be mistaken
    // for what keepWithin saved.
    const std::string kept = read(path);
    display.release();
    frameLoop.join();

    // Checked only after the join: a failed ASSERT returns at once, and destroying a thread that
    // is still joinable ends the whole process.
    ASSERT_TRUE(keptInTime) << error;
    EXPECT_EQ(tarnwick::testing::replayTrace(kept), shown);
    // The flight's own end finds it kept, and writes nothing.
    EXPECT_TRUE(recording.keep(error)) << error;
    EXPECT_EQ(read(path), kept);
}

TEST_F(KeptRecordingTest, NothingFlownKeepsTheFileThatWasThereAndNothingRecordedTouchesNoFile) {
    const std::string path = (dir / "flight.txt").string();
    std::ofstream(path) << "5 75 75 -\n";
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, error)) << error;
    KeptRecording recording(file);
    // Not started: no --record.
    EXPECT_TRUE(recording.keep(error));
    // Still open, so keep did nothing before start. After start, with no frame shown, it closes
    // the file and leaves the old contents in place.
    EXPECT_TRUE(file.isOpen());
    recording.start(nullptr, "1", 60, builtInWorld());
    EXPECT_TRUE(recording.keep(error));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(read(path), "5 75 75 -\n");
}

}  // namespace
}  // namespace tarnwick::sdl
