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

std::optional<StickReading> WebInput::readGamepad() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return std::nullopt;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        if (emscripten_get_gamepad_status(i, &pad_) == EMSCRIPTEN_RESULT_SUCCESS && pad_.connected) {
            return StickReading{
                pad_.numAxes > 0 ? unitAxisReading(pad_.axis[0]) : stickRest,
                pad_.numAxes > 1 ? unitAxisReading(pad_.axis[1]) : stickRest,
                padButtonA < pad_.numButtons && pad_.digitalButton[padButtonA] != 0,
                padButtonC < pad_.numButtons && pad_.digitalButton[padButtonC] != 0,
            };
        }
    }
    return std::nullopt;
}

void WebInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    const StickReading stick = combinedReading(keyboard_.keyboardStick(), readGamepad());
    readings = {stick.axis0, stick.axis1, stickRest, stickRest};
}

bool WebInput::buttonDown(int button) {
    if (button != 0 && button != 1) return false;
    const StickReading stick = combinedReading(keyboard_.keyboardStick(), readGamepad());
    return button == 0 ? stick.buttonA : stick.buttonC;
}

}  // namespace tarnwick::web
