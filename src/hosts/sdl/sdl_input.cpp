#include "hosts/sdl/sdl_input.h"

#include "input/key_queue.h"
#include "hosts/common/key_texts.h"
#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/x11_loss.h"
#include "hosts/common/stick_mapping.h"

namespace tarnwick::sdl {

SdlInput::SdlInput(SdlVideo& video) : video_(video) {
    SDL_StartTextInput();
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInput::openController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

void SdlInput::pumpKeys(KeyQueue& queue) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, queue);
    updateButtons();
}

void SdlInput::handle(const SDL_Event& event, KeyQueue& queue) {
    switch (event.type) {
    case SDL_QUIT:
        // Window closed, SIGINT or SIGTERM: SDL turns all three into this.
        endRequested_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool pressed = event.type == SDL_KEYDOWN;
        const SDL_Keysym& key = event.key.keysym;
        switch (key.scancode) {
        case SDL_SCANCODE_LEFT: left_ = pressed; break;
        case SDL_SCANCODE_RIGHT: right_ = pressed; break;
        case SDL_SCANCODE_UP: up_ = pressed; break;
        case SDL_SCANCODE_DOWN: down_ = pressed; break;
        default: break;
        }
        if (key.sym == SDLK_a) keyA_ = pressed;
        if (key.sym == SDLK_c) keyC_ = pressed;
        if (!pressed) break;
        // The auto-repeat of a key that holds the stick is not typed: the
        // stick holds it down already. (A and C type through the text event
        // that follows.)
        const bool stickKey = key.scancode == SDL_SCANCODE_LEFT || key.scancode == SDL_SCANCODE_RIGHT ||
                              key.scancode == SDL_SCANCODE_UP || key.scancode == SDL_SCANCODE_DOWN;
        dropRepeatedText_ = event.key.repeat && (key.sym == SDLK_a || key.sym == SDLK_c);
        if (event.key.repeat && stickKey) break;
        if (isFullScreenToggle(key.sym, key.mod)) {
            if (!event.key.repeat) video_.toggleFullScreen();
        } else if (isScreenshotKey(key.sym)) {
            if (!event.key.repeat) video_.saveScreenshot();
        } else if (const auto text = pressedKeyText(key.sym, key.mod)) {
            type(queue, *text);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        KeyText keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
        const int count = textKeys(event.text.text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
        const bool repeatedStickLetter =
            dropRepeatedText_ && count == 1 && keys[0].length == 1 &&
            (keys[0].chars[0] == 'a' || keys[0].chars[0] == 'A' || keys[0].chars[0] == 'c' || keys[0].chars[0] == 'C');
        dropRepeatedText_ = false;
        if (repeatedStickLetter) break;
        for (int i = 0; i < count; ++i) type(queue, keys[i]);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        openController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window had focus send no key-up.
            left_ = right_ = up_ = down_ = keyA_ = keyC_ = false;
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            video_.markDirty();
        }
        break;
    default: break;
    }
}

bool SdlInput::endRequested() const { return endRequested_ || windowLost(); }

void SdlInput::type(KeyQueue& queue, KeyText key) {
    if (!queueTypedKey(queue, key)) endRequested_ = true;
}

void SdlInput::updateButtons() {
    bool a = keyA_;
    bool c = keyC_;
    if (controller_) {
        a = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0;
        c = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0;
    }
    buttonsDown_[0].store(a);
    buttonsDown_[1].store(c);
}

void SdlInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    if (controller_) {
        SDL_GameControllerUpdate();
        readings[0] = controllerAxisReading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
        readings[1] = controllerAxisReading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    } else {
        readings[0] = keyboardAxisReading(left_, right_);
        readings[1] = keyboardAxisReading(up_, down_);
    }
    readings[2] = stickRest;
    readings[3] = stickRest;
}

bool SdlInput::buttonDown(int button) {
    return button >= 0 && button < buttonCount && buttonsDown_[button].load();
}

}  // namespace tarnwick::sdl
