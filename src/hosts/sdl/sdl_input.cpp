/*
 * Turns SDL's events into typed keys, stick state and window actions. Each key poll drains the
 * event queue through handle, then publishes the merged buttons as atomics, which buttonDown reads
 * without touching SDL; the axes are merged afresh at each sampling. A quit event or a key the
 * queue reports as not taken sets a flag that stays set, and endRequested joins it with the lost
 * window, lost display and signal checks.
 */
#include "hosts/sdl/sdl_input.h"

#include "hosts/shared/key_texts.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/sdl_video.h"
#include "hosts/sdl/x11_loss.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

SdlInput::SdlInput(SdlVideo& video, const Bindings& bindings) : video_(video), pads_(bindings), keys_(bindings) {
    SDL_StartTextInput();
}

SdlInput::~SdlInput() = default;

void SdlInput::pumpKeys(KeyQueue& queue) {
    // Taking events reads the display's connection, which may be gone.
    if (!displayLost()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, queue);
        // After the loop, so these run once a poll and follow the whole batch of events.
        video_.applyFullScreen();
        video_.notePlacement();
        video_.restoreTitle();
    }
    // Outside the check, so the buttons are still published after the display is lost.
    updateButtons();
}

void SdlInput::handle(const SDL_Event& event, KeyQueue& queue) {
    switch (event.type) {
    case SDL_QUIT:
        // The window closed. (Signals are the program's own, not SDL's.)
        endRequested_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
        const KeyEffect effect = keys_.translate(event);
        if (effect.stick) stick_.set(effect.stick->first, effect.stick->second);
        if (effect.window) windowAction(*effect.window);
        for (const KeyText& key : effect.typed) type(queue, key);
        break;
    }
    case SDL_WINDOWEVENT:
        // Releases of keys held now may go to another window, which would leave the stick
        // deflected or a button down.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stick_.releaseAll();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            video_.markDirty();
        }
        // A new size calls for a redraw, but only an exposure counts as the window being shown.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) video_.noteShown();
        break;
    default: {
        PadPress press;
        if (!pads_.handle(event, press)) break;
        if (press.typed) type(queue, *press.typed);
        if (press.window) windowAction(*press.window);
        break;
    }
    }
}

void SdlInput::windowAction(Action action) {
    switch (action) {
    case Action::fullScreen: video_.toggleFullScreen(); break;
    case Action::screenshot: video_.saveScreenshot(); break;
    case Action::scale: video_.cycleScale(); break;
    default: break;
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
    // Only the first two axes have a source here; the other two stay at rest.
    readings = {stick.axis0, stick.axis1, stickRest, stickRest};
}

// The range is tested before the index, so an unknown button reads as up.
bool SdlInput::buttonDown(int button) { return button >= 0 && button < buttonCount && buttonsDown_[button].load(); }

}  // namespace tarnwick::sdl
