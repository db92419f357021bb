#pragma once

#include <array>
#include <cstdint>

#include "hosts/common/flight_script.h"
#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick {

class Joystick;

// A flight script as the program's keyboard, joystick and button ticker.
// The title wait gets one key at once; after that every key poll is one
// frame's: it loads that frame's input and ticks the button poll once, so
// the latches hold exactly the buttons the script gives for the frame, and
// the key poll of the script's last frame answers SPACE. Nothing runs on
// its own, so a script flies the same frames on every host.
class ScriptedInput final : public KeySource, public JoystickDevice, public ButtonTicker {
public:
    explicit ScriptedInput(const FlightScript& script) : script_(script), cursor_(script) {}

    // The joystick whose poll the script ticks.
    void attach(Joystick& joystick) { joystick_ = &joystick; }

    void pumpKeys(KeyQueue& queue) override;
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override;
    bool buttonDown(int button) override;
    void start(Joystick&) override {}
    void stop() override {}

private:
    const FlightScript& script_;
    FrameCursor cursor_;
    Joystick* joystick_ = nullptr;
    FrameInput input_;
    bool titleKeyGiven_ = false;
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
