#pragma once

#include <array>
#include <cstdint>

#include "hosts/recording/flight_script.h"
#include "hosts/recording/headless_input.h"
#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick {

// A flight script as the program's keyboard, joystick and button ticker:
// frame k flies the script's k-th frame, axes 2 and 3 reading 0.
class ScriptedInput final : public HeadlessInput {
public:
    explicit ScriptedInput(const FlightScript& script) : HeadlessInput(script.frameCount()), cursor_(script) {}

private:
    HeadlessFrame frameInput(int64_t frame) override;

    FrameCursor cursor_;
};

// The keys of a flight played back on a host with a user in front of it:
// the script flies, and what the user types only counts as a way out. A
// SPACE, or the host's own end request, ends the flight after the frame in
// progress; every other key is dropped, so it cannot hold back the script's
// closing SPACE.
class PlaybackKeys final : public KeySource {
public:
    PlaybackKeys(ScriptedInput& script, KeySource& user) : script_(script), user_(user) {}

    void pumpKeys(KeyQueue& queue) override;
    bool endRequested() const override { return userEnded_ || user_.endRequested(); }

private:
    ScriptedInput& script_;
    KeySource& user_;
    KeyQueue typed_;
    bool userEnded_ = false;
};

}  // namespace tarnwick
