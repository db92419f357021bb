#pragma once

#include <emscripten/html5.h>

#include <array>
#include <optional>

#include "hosts/web/browser_keyboard.h"
#include "input/input_devices.h"

namespace tarnwick::web {

// Keyboard and gamepad. Key events come from the browser while the program
// waits for a frame and are kept until the next key poll. With a gamepad
// connected (the browser shows one once a button has been pressed) its left
// stick and buttons 0 and 1 are the joystick; without one the keyboard
// stick is.
class WebInput final : public KeySource, public JoystickDevice {
public:
    WebInput();
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void pumpKeys(KeyQueue& queue) override { keyboard_.moveTyped(queue); }
    bool endRequested() const override { return keyboard_.spaceLost(); }
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override;
    // Called from the button tick: reads the gamepad afresh, or the keys.
    bool buttonDown(int button) override;

private:
    static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
    // The first connected gamepad's stick and buttons; none when no pad is
    // connected.
    std::optional<StickReading> readGamepad();

    BrowserKeyboard keyboard_;
    EmscriptenGamepadEvent pad_{};
};

}  // namespace tarnwick::web
