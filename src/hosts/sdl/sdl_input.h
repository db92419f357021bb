#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <optional>

#include "hosts/common/keyboard_stick.h"
#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

class SdlVideo;

// Keyboard, game controller and the keyboard stick. Events are taken on the
// main thread at every key poll; the button state the poll thread reads is
// kept in atomics, so that thread never calls into SDL.
class SdlInput final : public KeySource, public JoystickDevice {
public:
    explicit SdlInput(SdlVideo& video);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void pumpKeys(KeyQueue& queue) override;
    bool endRequested() const override;
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override;
    bool buttonDown(int button) override;

private:
    void handle(const SDL_Event& event, KeyQueue& queue);
    // A typed key into the queue; a SPACE it cannot take ends the flight.
    void type(KeyQueue& queue, KeyText key);
    void openController(int deviceIndex);
    // The open controller's stick and buttons A and B; none without one.
    std::optional<StickReading> controllerReading() const;
    void updateButtons();

    SdlVideo& video_;
    SDL_GameController* controller_ = nullptr;
    bool endRequested_ = false;
    bool dropRepeatedText_ = false;
    KeyboardStick stick_;
    std::array<std::atomic<bool>, buttonCount> buttonsDown_{};
};

}  // namespace tarnwick::sdl
