#include "hosts/sdl/sdl_pads.h"

#include "hosts/shared/stick_mapping.h"

namespace tarnwick::sdl {

SdlPads::SdlPads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

SdlPads::~SdlPads() {
    for (Pad& pad : pads_) {
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        } else if (pad.joystick) {
            SDL_JoystickClose(pad.joystick);
        }
    }
}

const SdlPads::Pad* SdlPads::find(SDL_JoystickID id) const {
    for (const Pad& pad : pads_) {
        if (pad.joystick && pad.id == id) return &pad;
    }
    return nullptr;
}

void SdlPads::open(int deviceIndex) {
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    for (Pad& pad : pads_) {
        if (pad.joystick) continue;
        if (SDL_IsGameController(deviceIndex)) {
            pad.controller = SDL_GameControllerOpen(deviceIndex);
            pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
        } else {
            pad.joystick = SDL_JoystickOpen(deviceIndex);
        }
        pad.id = pad.joystick ? SDL_JoystickInstanceID(pad.joystick) : -1;
        return;
    }
}

void SdlPads::close(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (!pad.joystick || pad.id != id) continue;
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        } else {
            SDL_JoystickClose(pad.joystick);
        }
        pad = Pad{};
    }
}

bool SdlPads::handle(const SDL_Event& event, std::optional<KeyText>& typed) {
    switch (event.type) {
    // Game controllers send these too: a pad is opened and closed once, by
    // the joystick it is.
    case SDL_JOYDEVICEADDED: open(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: close(event.jdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
        typed = padButtonKey(event.cbutton.button == SDL_CONTROLLER_BUTTON_START);
        return true;
    case SDL_JOYBUTTONDOWN: {
        // A controller's buttons come as controller events above.
        const Pad* pad = find(event.jbutton.which);
        if (pad && !pad->controller) typed = padButtonKey(false);
        return true;
    }
    default: return false;
    }
}

void SdlPads::addReadings(StickMerge& merge) const {
    for (const Pad& pad : pads_) {
        if (!pad.joystick) continue;
        PadState state;
        if (SDL_GameController* c = pad.controller) {
            state.stickX = controllerAxisReading(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
            state.stickY = controllerAxisReading(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
            state.up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
            state.down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
            state.left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
            state.right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
            state.buttonA = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
            state.buttonC = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0;
        } else {
            SDL_Joystick* j = pad.joystick;
            if (SDL_JoystickNumAxes(j) > 0) state.stickX = controllerAxisReading(SDL_JoystickGetAxis(j, 0));
            if (SDL_JoystickNumAxes(j) > 1) state.stickY = controllerAxisReading(SDL_JoystickGetAxis(j, 1));
            state.buttonA = SDL_JoystickGetButton(j, 0) != 0;
            state.buttonC = SDL_JoystickGetButton(j, 1) != 0;
        }
        merge.add(padReading(state));
    }
}

}  // namespace tarnwick::sdl
