/*
 * Reads gamepads by polling: padState reduces a pad to what the program uses, and PadPresses
 * compares each look with the one before in the same slot to find presses and the start of
 * movement.
 */
#include "hosts/web/browser_pads.h"

#include "hosts/shared/key_texts.h"
#include "hosts/shared/stick_mapping.h"

namespace tarnwick::web {

namespace {

bool outsideRest(uint8_t reading) { return reading < axisLow || reading > axisHigh; }

}  // namespace

PadState padState(const BrowserPad& pad) {
    // A button past the pad's count reads as up.
    const auto button = [&](int index) { return index < pad.buttonCount && pad.buttons[index]; };
    PadState state;
    if (pad.axisCount > 0) state.stickX = unitAxisReading(pad.axes[0]);
    if (pad.axisCount > 1) state.stickY = unitAxisReading(pad.axes[1]);
    state.buttonA = button(padSouth);
    state.buttonC = button(padEast);
    if (pad.standard) {
        state.up = button(padUp);
        state.down = button(padDown);
        state.left = button(padLeft);
        state.right = button(padRight);
    }
    return state;
}

PadPresses::Look PadPresses::look(int slot, const BrowserPad& pad, KeyQueue& queue) {
    Look look;
    if (slot < 0 || slot >= slots) return look;
    Seen& seen = seen_[slot];
    for (int b = 0; b < padButtons; ++b) {
        const bool down = b < pad.buttonCount && pad.buttons[b];
        // A new or forgotten slot has every button up, so one already held at the first look
        // counts as a press.
        if (down && !seen.buttons[b]) {
            look.used = true;
            if (!queueTypedKey(queue, padButtonKey(isStartButton(pad, b)))) look.spaceLost = true;
        }
        seen.buttons[b] = down;
    }
    const StickReading reading = padReading(padState(pad));
    // Drift inside the rest band is no movement, while a D-pad direction counts as full
    // deflection. Only leaving rest sets used; a stick held over does not set it again.
    const bool moved = outsideRest(reading.axis0) || outsideRest(reading.axis1);
    if (moved && !seen.moved) look.used = true;
    seen.moved = moved;
    return look;
}

void PadPresses::forget(int slot) {
    if (slot >= 0 && slot < slots) seen_[slot] = Seen{};
}

}  // namespace tarnwick::web
