#include "hosts/web/web_input.h"

#include <emscripten.h>

#include <cstring>

#include "hosts/shared/key_texts.h"
#include "hosts/shared/stick_mapping.h"

namespace {

// The touch stick (-1 to 1 on each axis) and buttons; 0 when the page has
// no touch controls.
// clang-format off
EM_JS(int, tarnwick_touch_state, (double* axes), {
    const touch = Module.tarnwickTouch;
    if (!touch) return 0;
    const clamp = (v) => (Number.isFinite(+v) ? Math.max(-1, Math.min(1, +v)) : 0);
    HEAPF64[axes >> 3] = clamp(touch.axis0);
    HEAPF64[(axes >> 3) + 1] = clamp(touch.axis1);
    return 4 | (touch.a ? 1 : 0) | (touch.c ? 2 : 0);
});
// clang-format on

// The next key the page's controls typed: 32 (End), 13 (the tap that
// starts), 0 for anything else, -1 when none waits.
// clang-format off
EM_JS(int, tarnwick_take_page_key, (), {
    const keys = Module.tarnwickTypedKeys;
    if (!keys || keys.length === 0) return -1;
    const key = keys.shift();
    return key === ' ' ? 32 : key === String.fromCharCode(13) ? 13 : 0;
});
// clang-format on

// Whether the page has the keys for itself: its Settings dialog is open, or
// one of its controls has the focus (Module.tarnwickKeysForPage).
// clang-format off
EM_JS(int, tarnwick_keys_for_page, (), {
    return Module.tarnwickKeysForPage && Module.tarnwickKeysForPage() ? 1 : 0;
});
// clang-format on

// The key bindings the page has set (Module.tarnwickKeyBindings, "ACTION
// CODE" lines), copied when they are not the ones taken last: their byte
// length, or -1 when they are. The page keeps them far shorter than the
// room given.
// clang-format off
EM_JS(int, tarnwick_take_key_bindings, (char* out, int size), {
    const text = Module.tarnwickKeyBindings;
    if (typeof text !== 'string' || text === Module.tarnwickKeyBindingsTaken) return -1;
    Module.tarnwickKeyBindingsTaken = text;
    stringToUTF8(text, out, size);
    return Math.min(lengthBytesUTF8(text), size - 1);
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_input_used, (const char* id, int standard), {
    if (Module.onInputUsed) Module.onInputUsed('gamepad', UTF8ToString(id), standard !== 0);
});
// clang-format on

}  // namespace

namespace tarnwick::web {

namespace {

BrowserPad browserPad(const EmscriptenGamepadEvent& event) {
    BrowserPad pad;
    pad.standard = std::strcmp(event.mapping, "standard") == 0;
    pad.axisCount = event.numAxes;
    for (int i = 0; i < 2 && i < event.numAxes; ++i) pad.axes[i] = event.axis[i];
    pad.buttonCount = event.numButtons < padButtons ? event.numButtons : padButtons;
    for (int i = 0; i < pad.buttonCount; ++i) pad.buttons[i] = event.digitalButton[i] != 0;
    return pad;
}

}  // namespace

WebInput::WebInput() {
    takeBindings();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onBlur);
}

WebInput::~WebInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::takeBindings() {
    std::array<char, 4096> text{};
    const int length = tarnwick_take_key_bindings(text.data(), static_cast<int>(text.size()));
    if (length >= 0) keyboard_.rebind(KeyBindings::fromText({text.data(), static_cast<size_t>(length)}));
}

EM_BOOL WebInput::onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    // The key-up of a key held when the page took the keys comes to the
    // page, so none is held from then on.
    if (tarnwick_keys_for_page()) {
        input.keyboard_.focusLost();
        return EM_FALSE;
    }
    input.takeBindings();
    const DomKeyEvent key{event->key,         event->code,         event->ctrlKey != 0,
                          event->altKey != 0, event->metaKey != 0, event->repeat != 0};
    // True stops the browser's default action.
    if (eventType == EMSCRIPTEN_EVENT_KEYUP) return input.keyboard_.keyUp(key) ? EM_FALSE : EM_TRUE;
    const bool keepAction = input.keyboard_.keyDown(key);
    input.latch_.see(input.keyboard_.stick());
    return keepAction ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebInput::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->keyboard_.focusLost();
    return EM_FALSE;
}

void WebInput::pumpKeys(KeyQueue& queue) {
    keyboard_.moveTyped(queue);
    for (int key = tarnwick_take_page_key(); key >= 0; key = tarnwick_take_page_key()) {
        if (key != 0 && !queueTypedKey(queue, KeyText::character(static_cast<char>(key)))) spaceLost_ = true;
    }
    lookAtPads(queue);
}

void WebInput::lookAtPads(KeyQueue& queue) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int slot = 0; slot < PadPresses::slots; ++slot) {
        if (slot >= count || emscripten_get_gamepad_status(slot, &pad_) != EMSCRIPTEN_RESULT_SUCCESS ||
            !pad_.connected) {
            presses_.forget(slot);
            continue;
        }
        const BrowserPad pad = browserPad(pad_);
        latch_.see(padReading(padState(pad)));
        const PadPresses::Look look = presses_.look(slot, pad, queue);
        if (look.spaceLost) spaceLost_ = true;
        if (look.used) tarnwick_input_used(pad_.id, pad.standard ? 1 : 0);
    }
}

StickReading WebInput::reading() {
    StickMerge merge;
    merge.add(keyboard_.stick());
    double axes[2] = {0, 0};
    if (const int touch = tarnwick_touch_state(axes)) {
        merge.add({unitAxisReading(axes[0]), unitAxisReading(axes[1]), (touch & 1) != 0, (touch & 2) != 0});
    }
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int slot = 0; slot < count; ++slot) {
            if (emscripten_get_gamepad_status(slot, &pad_) == EMSCRIPTEN_RESULT_SUCCESS && pad_.connected) {
                merge.add(padReading(padState(browserPad(pad_))));
            }
        }
    }
    return merge.merged();
}

void WebInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    const StickReading stick = reading();
    latch_.see(stick);
    readings = {stick.axis0, stick.axis1, stickRest, stickRest};
}

bool WebInput::buttonDown(int button) {
    if (button != 0 && button != 1) return false;
    latch_.see(reading());
    return latch_.take(button);
}

}  // namespace tarnwick::web
