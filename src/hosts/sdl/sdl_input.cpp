#include "hosts/sdl/sdl_input.h"

#include "hosts/shared/key_texts.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/key_translation.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/x11_loss.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

SdlInput::SdlInput(SdlVideo& video) : video_(video) { SDL_StartTextInput(); }

SdlInput::~SdlInput() = default;

void SdlInput::pumpKeys(KeyQueue& queue) {
    // Taking events reads the display's connection, which may be gone.
    if (!displayLost()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, queue);
        video_.applyFullScreen();
    }
    updateButtons();
}

void SdlInput::handle(const SDL_Event& event, KeyQueue& queue) {
    switch (event.type) {
    case SDL_QUIT:
        // The window closed. (Signals are the program's own, not SDL's.)
        endRequested_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool pressed = event.type == SDL_KEYDOWN;
        const SDL_Keysym& key = event.key.keysym;
        const std::optional<StickKey> stickKey = stickKeyOf(key.scancode, key.sym);
        if (stickKey) stick_.set(*stickKey, pressed);
        if (!pressed) break;
        // The auto-repeat of a stick key is not typed. (A and C type
        // through the text event that follows, which is dropped instead.)
        const bool letter = stickKey == StickKey::climb || stickKey == StickKey::descend;
        dropRepeatedText_ = event.key.repeat && letter;
        if (event.key.repeat && stickKey && !letter) break;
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
        const bool repeatedStickLetter = dropRepeatedText_ && count == 1;
        dropRepeatedText_ = false;
        if (repeatedStickLetter) break;
        for (int i = 0; i < count; ++i) type(queue, keys[i]);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stick_.releaseAll();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            video_.markDirty();
        }
        break;
    default: {
        std::optional<KeyText> typed;
        if (pads_.handle(event, typed) && typed) type(queue, *typed);
        break;
    }
    }
}

bool SdlInput::endRequested() const { return endRequested_ || windowLost() || displayLost() || endingSignal() != 0; }

void SdlInput::type(KeyQueue& queue, KeyText key) {
    if (!queueTypedKey(queue, key)) endRequested_ = true;
}

StickReading SdlInput::reading() const {
    StickMerge merge;
    merge.add(stick_.reading());
    pads_.addReadings(merge);
    return merge.merged();
}

void SdlInput::updateButtons() {
    const StickReading stick = reading();
    buttonsDown_[0].store(stick.buttonA);
    buttonsDown_[1].store(stick.buttonC);
}

void SdlInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    // Fresh pad state without taking the events, which the key poll does.
    SDL_JoystickUpdate();
    const StickReading stick = reading();
    readings = {stick.axis0, stick.axis1, stickRest, stickRest};
}

bool SdlInput::buttonDown(int button) { return button >= 0 && button < buttonCount && buttonsDown_[button].load(); }

}  // namespace tarnwick::sdl
