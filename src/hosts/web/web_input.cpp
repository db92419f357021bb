#include "hosts/web/web_input.h"

#include "hosts/common/stick_mapping.h"

namespace tarnwick::web {

namespace {

// Buttons 0 and 1 of the standard gamepad layout: the south and east face
// buttons, as on the desktop.
constexpr int padButtonA = 0;
constexpr int padButtonC = 1;

}  // namespace

WebInput::WebInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::onBlur);
}

WebInput::~WebInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

EM_BOOL WebInput::onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const DomKeyEvent key{event->key,          event->code,          event->ctrlKey != 0,
                          event->altKey != 0, event->metaKey != 0, event->repeat != 0};
    if (eventType == EMSCRIPTEN_EVENT_KEYUP) {
        input.keyboard_.keyUp(key);
        return keepsBrowserAction(key) ? EM_FALSE : EM_TRUE;
    }
    // True stops the browser's default action.
    return input.keyboard_.keyDown(key) ? EM_FALSE : EM_TRUE;
}

EM_BOOL WebInput::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->keyboard_.focusLost();
    return EM_FALSE;
}

bool WebInput::readGamepad() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        if (emscripten_get_gamepad_status(i, &pad_) == EMSCRIPTEN_RESULT_SUCCESS && pad_.connected) {
            return true;
        }
    }
    return false;
}

void WebInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    if (readGamepad()) {
        readings[0] = pad_.numAxes > 0 ? unitAxisReading(pad_.axis[0]) : stickRest;
        readings[1] = pad_.numAxes > 1 ? unitAxisReading(pad_.axis[1]) : stickRest;
    } else {
        readings[0] = keyboard_.axis0();
        readings[1] = keyboard_.axis1();
    }
    readings[2] = stickRest;
    readings[3] = stickRest;
}

bool WebInput::buttonDown(int button) {
    if (button != 0 && button != 1) return false;
    if (readGamepad()) {
        const int index = button == 0 ? padButtonA : padButtonC;
        return index < pad_.numButtons && pad_.digitalButton[index] != 0;
    }
    return button == 0 ? keyboard_.buttonA() : keyboard_.buttonC();
}

}  // namespace tarnwick::web
