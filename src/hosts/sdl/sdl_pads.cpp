/*
 * Holds the open pads in slots and serves them along two paths. Events go through handle, which
 * opens and closes pads and turns presses into a typed key or a window action; addReadings instead
 * asks SDL for the current state of each open pad and merges it into the stick. Devices SDL knows
 * as game controllers follow the bindings, while other joysticks use fixed axes and buttons, with
 * only the dead zone taken from the bindings.
 */
#include "hosts/sdl/sdl_pads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "hosts/shared/stick_mapping.h"

namespace tarnwick::sdl {

namespace {

constexpr double travel = 32767.0;
// Where the linear reading leaves the rest band.
constexpr double bandEdge = travel / 3.0;

int fromRest(uint8_t reading) { return std::abs(int{reading} - int{stickRest}); }

// How far a control is pushed, 0 to 32767: a button all the way or not at
// all, an axis as far as it goes its own way.
int32_t push(SDL_GameController* controller, const PadControl& control) {
    if (control.kind == PadControl::Kind::button) {
        return SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(control.index)) != 0
                   ? 32767
                   : 0;
    }
    // A push the other way comes out negative and is clamped to 0. Full negative travel, -32768
    // times -1, is 32768 and is clamped to 32767.
    const int32_t value =
        SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(control.index)) * control.sign;
    return std::clamp(value, 0, 32767);
}

bool beyondDeadZone(int32_t pushed, double deadZone) { return pushed > deadZone * travel; }

int at(Action action) { return static_cast<int>(action); }

}  // namespace

uint8_t padAxisReading(int32_t value, double deadZone) {
    // Stretches or squeezes the dead zone onto the inner third of the travel and the rest onto the
    // outer two thirds, the two lines meeting at bandEdge. With a dead zone of 0.25, 4000 becomes
    // 5333 and 20000 becomes 21419, while 32767 stays as it is. Since away is at most travel, the
    // second branch runs only when zone is below travel, so it never divides by zero.
    const double away = std::min(std::abs(static_cast<double>(value)), travel);
    const double zone = deadZone * travel;
    double scaled = 0.0;
    if (away <= zone) {
        scaled = zone > 0.0 ? away * bandEdge / zone : 0.0;
    } else {
        scaled = bandEdge + (away - zone) * (travel - bandEdge) / (travel - zone);
    }
    const auto moved = static_cast<int16_t>(std::lround(value < 0 ? -scaled : scaled));
    return controllerAxisReading(moved);
}

SdlPads::SdlPads(Bindings bindings) : bindings_(std::move(bindings)) {
    // Pads already plugged in are opened here; should SDL announce one again as added, open finds
    // its id and leaves it alone.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

SdlPads::~SdlPads() {
    for (Pad& pad : pads_) {
        // A controller's joystick belongs to it and is closed with it, so just one of the two is
        // closed.
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
        } else if (pad.joystick) {
            SDL_JoystickClose(pad.joystick);
        }
    }
}

const SdlPads::Pad* SdlPads::find(SDL_JoystickID id) const {
    for (const Pad& pad : pads_) {
        // An empty slot must not match by its id: a failed open leaves -1 there, which is also
        // what SDL gives for a bad device index.
        if (pad.joystick && pad.id == id) return &pad;
    }
    return nullptr;
}

SdlPads::Pad* SdlPads::find(SDL_JoystickID id) { return const_cast<Pad*>(std::as_const(*this).find(id)); }

void SdlPads::open(int deviceIndex) {
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    for (Pad& pad : pads_) {
        // The first free slot is taken. With none free the loop runs out and the device stays
        // unopened.
        if (pad.joystick) continue;
        if (SDL_IsGameController(deviceIndex)) {
            pad.controller = SDL_GameControllerOpen(deviceIndex);
            pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
        } else {
            pad.joystick = SDL_JoystickOpen(deviceIndex);
        }
        // A failed open leaves joystick null, so the slot still counts as free.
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
        // Clearing the whole slot also drops the pushed flags, so the next pad in it does not
        // inherit them.
        pad = Pad{};
    }
}

void SdlPads::press(const PadControl& control, PadPress& press) const {
    const std::optional<Action> action = bindings_.padAction(control);
    // End is typed as a SPACE. A button bound to the stick, or to nothing, falls through to the
    // last branch and types the pad button's key, while an axis in that case does nothing.
    if (action == Action::end) {
        press.typed = KeyText::character(' ');
    } else if (action && !stickKeyOf(*action)) {
        press.window = action;
    } else if (control.kind == PadControl::Kind::button) {
        press.typed = padButtonKey(false);
    }
}

void SdlPads::moveAxis(const SDL_ControllerAxisEvent& event, PadPress& press) {
    Pad* pad = find(event.which);
    if (!pad || event.axis >= SDL_CONTROLLER_AXIS_MAX) return;
    // The two ways of an axis are separate controls with a flag each: axis 1 uses pushed[2] for
    // negative and pushed[3] for positive. The axis limit above keeps this index in range.
    for (const int sign : {-1, 1}) {
        const PadControl control = PadControl::axis(static_cast<SDL_GameControllerAxis>(event.axis), sign);
        bool& pushed = pad->pushed[2 * event.axis + (sign > 0)];
        const bool now = beyondDeadZone(std::clamp(event.value * sign, 0, 32767), bindings_.deadZone);
        // A stick pushed over is no key: only an axis bound to end or a
        // window's action does anything as it goes past the dead zone.
        const std::optional<Action> action = bindings_.padAction(control);
        // Acts once per push, not on each motion event. With a dead zone of 0.25 the edge is at
        // 8191.75, so 9000, 12000, 8000, 9000 presses twice: at the first value and at the last.
        if (now && !pushed && action && !stickKeyOf(*action)) this->press(control, press);
        pushed = now;
    }
}

// True means the event was a pad's, even if press is left empty.
bool SdlPads::handle(const SDL_Event& event, PadPress& press) {
    switch (event.type) {
    // Game controllers send these too: a pad is opened and closed once, by
    // the joystick it is.
    case SDL_JOYDEVICEADDED: open(event.jdevice.which); return true;
    // Here which is the instance id, but for an added device it is the device index, so open and
    // close take different numbers.
    case SDL_JOYDEVICEREMOVED: close(event.jdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
        this->press(PadControl::button(static_cast<SDL_GameControllerButton>(event.cbutton.button)), press);
        return true;
    case SDL_CONTROLLERAXISMOTION: moveAxis(event.caxis, press); return true;
    case SDL_JOYBUTTONDOWN: {
        // A controller's buttons come as controller events above.
        const Pad* pad = find(event.jbutton.which);
        if (pad && !pad->controller) press.typed = padButtonKey(false);
        return true;
    }
    default: return false;
    }
}

uint8_t SdlPads::axisReading(SDL_GameController* controller, Action low, Action high) const {
    // As the keyboard and the pads are merged: the axis furthest from rest
    // wins, and buttons (a D-pad) hold the stick fully over, opposite ones
    // cancelling out.
    uint8_t reading = stickRest;
    bool lowHeld = false;
    bool highHeld = false;
    for (const auto& [action, way] : {std::pair{low, -1}, std::pair{high, 1}}) {
        for (const PadControl& control : bindings_.pad[at(action)]) {
            const int32_t pushed = push(controller, control);
            if (control.kind == PadControl::Kind::button) {
                if (pushed != 0) (way < 0 ? lowHeld : highHeld) = true;
                continue;
            }
            // The low action's push is negated, so both ways share one scale around rest. On a tie
            // the earlier candidate stays.
            const uint8_t candidate = padAxisReading(way * pushed, bindings_.deadZone);
            if (fromRest(candidate) > fromRest(reading)) reading = candidate;
        }
    }
    const uint8_t buttons = heldAxis(lowHeld, highHeld);
    return fromRest(buttons) > fromRest(reading) ? buttons : reading;
}

bool SdlPads::held(SDL_GameController* controller, Action action) const {
    for (const PadControl& control : bindings_.pad[at(action)]) {
        const int32_t pushed = push(controller, control);
        // One bound control is enough: a button when down, an axis such as a trigger once past the
        // dead zone.
        if (control.kind == PadControl::Kind::button ? pushed != 0 : beyondDeadZone(pushed, bindings_.deadZone)) {
            return true;
        }
    }
    return false;
}

StickReading SdlPads::controllerReading(SDL_GameController* controller) const {
    // The values fill StickReading's members in their declared order; swapping two of the same
    // type would still compile.
    return {
        axisReading(controller, Action::left, Action::right),
        axisReading(controller, Action::forward, Action::back),
        held(controller, Action::climb),
        held(controller, Action::descend),
    };
}

void SdlPads::addReadings(StickMerge& merge) const {
    for (const Pad& pad : pads_) {
        if (!pad.joystick) continue;
        if (pad.controller) {
            merge.add(controllerReading(pad.controller));
            continue;
        }
        SDL_Joystick* j = pad.joystick;
        PadState state;
        // The axis count is checked first, so a joystick with fewer than two axes leaves the
        // missing one at PadState's default. A button the joystick lacks reads as 0 from SDL,
        // hence as up.
        if (SDL_JoystickNumAxes(j) > 0) state.stickX = padAxisReading(SDL_JoystickGetAxis(j, 0), bindings_.deadZone);
        if (SDL_JoystickNumAxes(j) > 1) state.stickY = padAxisReading(SDL_JoystickGetAxis(j, 1), bindings_.deadZone);
        state.buttonA = SDL_JoystickGetButton(j, 0) != 0;
        state.buttonC = SDL_JoystickGetButton(j, 1) != 0;
        merge.add(padReading(state));
    }
}

}  // namespace tarnwick::sdl
