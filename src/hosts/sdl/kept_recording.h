#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "display/page_output.h"
#include "hosts/native/atomic_file.h"
#include "hosts/recording/flight_recorder.h"
#include "hosts/shared/world_identity.h"
#include "input/input_devices.h"

namespace tarnwick::sdl {

// The flight's recording into its file. The frame loop records into it,
// and it is put in place once, whole, by whichever comes first: the
// flight's end, or the ending watchdog when a stalled display holds the
// frame loop. The recorder works under a lock that the frame loop holds
// only while the recorder does (never while the display shows a page,
// where a stalled display would keep it), so the other thread finds the
// recording between two of its steps: every frame counted so far has all
// its controls, and the script it makes replays those frames.
class KeptRecording final : public PageOutput, public JoystickListener {
public:
    explicit KeptRecording(AtomicFile& file) : sink_(file), file_(file) {}

    // Records what is shown through shows from here on, as FlightRecorder
    // does, with what goes on the script's first lines.
    void start(PageOutput* shows, std::string_view version, int framesPerSecond, const WorldIdentity& world);

    void pageShown(const RasterDisplay& display) override;
    void refresh(const RasterDisplay& display) override;
    void axisRead(int16_t axis, int16_t reading) override;
    void buttonRead(int16_t index, bool pressed) override;

    // Ends the recording and puts it in place, or drops it when no frame
    // was flown (the window closed on the title screen), keeping any
    // earlier file of that name: a recording of nothing could not be
    // replayed. Only the first call of either does anything, and a call
    // before start nothing. False with the reason when this call could not
    // put it in place.
    bool keep(std::string& error);
    // The same from another thread, which gives up after wait while the
    // frame loop holds the recording: a write of it that does not return
    // (a pipe that no one empties).
    bool keepWithin(std::chrono::milliseconds wait, std::string& error);

private:
    class FileSink final : public RecordingSink {
    public:
        explicit FileSink(AtomicFile& file) : file_(file) {}
        bool write(std::string_view text) override { return file_.write(text.data(), text.size()); }

    private:
        AtomicFile& file_;
    };

    bool keepHeld(std::string& error);

    std::timed_mutex mutex_;
    FileSink sink_;
    AtomicFile& file_;
    PageOutput* shows_ = nullptr;
    std::optional<FlightRecorder> recorder_;
    bool ended_ = false;
};

}  // namespace tarnwick::sdl
