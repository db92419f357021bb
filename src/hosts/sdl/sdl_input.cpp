#include "hosts/sdl/sdl_input.h"

#include "hosts/common/key_texts.h"
#include "hosts/common/stick_mapping.h"
#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/x11_loss.h"
#include "input/key_queue.h"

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
        // The arrows are found by their place, A and C by their letter.
        switch (key.scancode) {
        case SDL_SCANCODE_LEFT: stick_.set(StickKey::left, pressed); break;
        case SDL_SCANCODE_RIGHT: stick_.set(StickKey::right, pressed); break;
        case SDL_SCANCODE_UP: stick_.set(StickKey::forward, pressed); break;
        case SDL_SCANCODE_DOWN: stick_.set(StickKey::back, pressed); break;
        default: break;
        }
        if (key.sym == SDLK_a) stick_.set(StickKey::climb, pressed);
        if (key.sym == SDLK_c) stick_.set(StickKey::descend, pressed);
        if (!pressed) break;
        // The auto-repeat of a stick key is not typed. (A and C type
        // through the text event that follows.)
        const bool arrow = key.scancode == SDL_SCANCODE_LEFT || key.scancode == SDL_SCANCODE_RIGHT ||
                           key.scancode == SDL_SCANCODE_UP || key.scancode == SDL_SCANCODE_DOWN;
        dropRepeatedText_ = event.key.repeat && (key.sym == SDLK_a || key.sym == SDLK_c);
        if (event.key.repeat && arrow) break;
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
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stick_.releaseAll();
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

std::optional<StickReading> SdlInput::controllerReading() const {
    if (!controller_) return std::nullopt;
    return StickReading{
        controllerAxisReading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)),
        controllerAxisReading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)),
        SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0,
        SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0,
    };
}

void SdlInput::updateButtons() {
    const StickReading stick = combinedReading(stick_, controllerReading());
    buttonsDown_[0].store(stick.buttonA);
    buttonsDown_[1].store(stick.buttonC);
}

void SdlInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    if (controller_) SDL_GameControllerUpdate();
    const StickReading stick = combinedReading(stick_, controllerReading());
    readings = {stick.axis0, stick.axis1, stickRest, stickRest};
}

bool SdlInput::buttonDown(int button) {
    return button >= 0 && button < buttonCount && buttonsDown_[button].load();
}

}  // namespace tarnwick::sdl
