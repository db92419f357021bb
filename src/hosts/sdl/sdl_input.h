#pragma once

#include <SDL.h>

#include <array>
#include <atomic>

#include "hosts/sdl/bindings.h"
#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/sdl_pads.h"
#include "hosts/shared/keyboard_stick.h"
#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

class SdlVideo;

// The keyboard, the keyboard stick and every game pad, all counting at once,
// each key and pad control doing what the bindings say.
// Events are taken on the main thread at every key poll; the button state
// the poll thread reads is kept in atomics, so that thread never calls into
// SDL.
class SdlInput final : public KeySource, public JoystickDevice {
public:
    explicit SdlInput(SdlVideo& video, const Bindings& bindings = {});
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void pumpKeys(KeyQueue& queue) override;
    bool endRequested() const override;
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override;
    bool buttonDown(int button) override;

private:
    void handle(const SDL_Event& event, KeyQueue& queue);
    void windowAction(Action action);
    // A typed key into the queue; a SPACE it cannot take ends the flight.
    void type(KeyQueue& queue, KeyText key);
    // The keyboard stick and every pad, merged.
    StickReading reading() const;
    void updateButtons();

    SdlVideo& video_;
    SdlPads pads_;
    KeyTranslator keys_;
    bool endRequested_ = false;
    KeyboardStick stick_;
    std::array<std::atomic<bool>, buttonCount> buttonsDown_{};
};

}  // namespace tarnwick::sdl
