#pragma once

#include <emscripten/html5.h>

#include <array>

#include "hosts/shared/stick_readings.h"
#include "hosts/web/browser_keyboard.h"
#include "hosts/web/browser_pads.h"
#include "hosts/web/button_latch.h"
#include "input/input_devices.h"

namespace tarnwick::web {

// The keyboard, the page's touch controls and every gamepad, all counting
// at once (StickMerge). Key events come from the browser while the program
// waits for a frame and are kept until the next key poll; the touch
// controls leave their state in Module.tarnwickTouch and their keys (End,
// the tap that starts) in Module.tarnwickTypedKeys. The keyboard follows
// the page's key bindings, taken again at any key once they change, and
// leaves the keys to the page while it asks for them. A gamepad shows once a
// button has been pressed; the page is told of each one that is used. Every
// look at the devices feeds the button latch, which the button tick takes.
class WebInput final : public KeySource, public JoystickDevice {
public:
    WebInput();
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void pumpKeys(KeyQueue& queue) override;
    bool endRequested() const override { return keyboard_.spaceLost() || spaceLost_; }
    void sampleAxes(std::array<uint8_t, axisCount>& readings) override;
    // Called from the button tick: reads the pads and the touch controls
    // afresh, and the keys; a button seen down since the last tick counts.
    bool buttonDown(int button) override;

private:
    static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
    // The page's key bindings, when they have changed since last taken.
    void takeBindings();
    // Every device's reading, merged.
    StickReading reading();
    // Looks at every pad for buttons that went down, typing their keys.
    void lookAtPads(KeyQueue& queue);

    BrowserKeyboard keyboard_;
    PadPresses presses_;
    ButtonLatch latch_;
    EmscriptenGamepadEvent pad_{};
    bool spaceLost_ = false;
};

}  // namespace tarnwick::web
