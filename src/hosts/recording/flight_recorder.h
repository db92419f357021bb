#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "display/page_output.h"
#include "hosts/recording/flight_script.h"
#include "hosts/shared/world_identity.h"
#include "input/input_devices.h"

namespace tarnwick {

// Where a recording goes, a chunk of text at a time: a file, or the page's
// memory in the browser. False when the text could not be kept.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    virtual bool write(std::string_view text) = 0;
};

// Records a flight as it is flown, in the flight script format, so that
// replaying the recording flies exactly the frames that were shown. Each
// frame's line holds what the controls read in that frame: axes 0 and 1,
// and whether buttons 0 and 2 were found pressed. Equal frames share a line.
//
// It sits between the program and the host's page output, counting the
// frames shown, and listens to the joystick.
class FlightRecorder final : public PageOutput, public JoystickListener {
public:
    // version and framesPerSecond go into the comment that opens the file;
    // a world other than the built-in one is named on the line after it.
    FlightRecorder(PageOutput* shows, RecordingSink& sink, std::string_view version, int framesPerSecond,
                   const WorldIdentity& world = builtInWorld());

    void pageShown(const RasterDisplay& display) override;
    void refresh(const RasterDisplay& display) override;
    void axisRead(int16_t axis, int16_t reading) override;
    void buttonRead(int16_t index, bool pressed) override;

    // The flight has ended after the last frame shown (SPACE or the host's
    // end request): that frame's line and everything buffered go to the
    // sink. Its controls were never read, so it repeats the frame before.
    // False when the sink refused any of the recording.
    bool finish();

    int64_t framesRecorded() const { return framesRecorded_; }

private:
    void addFrame(const FrameInput& input);
    void writeRun();
    void put(std::string_view text);
    void flush();

    PageOutput* shows_;
    RecordingSink& sink_;
    FrameInput reading_{75, 75, false, false};
    FrameInput runInput_{};
    int64_t runLength_ = 0;
    int64_t framesShown_ = 0;
    int64_t framesRecorded_ = 0;
    bool finished_ = false;
    bool ok_ = true;
    std::array<char, 4096> buffer_{};
    size_t used_ = 0;
};

}  // namespace tarnwick
