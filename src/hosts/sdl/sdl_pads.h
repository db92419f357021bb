#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "hosts/sdl/bindings.h"
#include "hosts/shared/stick_readings.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

// A pad's axis (-32768 to 32767) as a reading, with deadZone of its travel
// from the middle at rest. The edge of the dead zone lands on the edge of
// the program's rest band and full travel on full deflection, linearly on
// either side; a dead zone of a third is the plain linear reading
// (controllerAxisReading), where the band falls on a third of the travel.
uint8_t padAxisReading(int32_t value, double deadZone);

// What a pad's press does: a key typed, or one of the window's actions.
struct PadPress {
    std::optional<KeyText> typed;
    std::optional<Action> window;
};

// Every connected game pad, read at once. A pad SDL knows the layout of (a
// game controller) does what the bindings say of its controls; any other
// joystick gives its first two axes and buttons 0 and 1.
class SdlPads {
public:
    static constexpr int capacity = 8;

    explicit SdlPads(Bindings bindings = {});
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Follows pads being plugged in and out, and tells what a control that
    // goes down does: one bound to end types SPACE, one bound to a window's
    // action does that, and any other button types Enter, so that any
    // button starts the flight. An axis bound to end or a window's action
    // goes down when pushed past the dead zone. True when the event was a
    // pad's.
    bool handle(const SDL_Event& event, PadPress& press);

    // Every pad's reading added to the merge.
    void addReadings(StickMerge& merge) const;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_Joystick* joystick = nullptr;  // the controller's own, or a plain joystick
        SDL_JoystickID id = -1;
        // Each way of each axis, whether it is past the dead zone.
        std::array<bool, 2 * SDL_CONTROLLER_AXIS_MAX> pushed{};
    };

    // A control that goes down: what it does.
    void press(const PadControl& control, PadPress& press) const;
    void moveAxis(const SDL_ControllerAxisEvent& event, PadPress& press);
    StickReading controllerReading(SDL_GameController* controller) const;
    uint8_t axisReading(SDL_GameController* controller, Action low, Action high) const;
    bool held(SDL_GameController* controller, Action action) const;

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    const Pad* find(SDL_JoystickID id) const;
    Pad* find(SDL_JoystickID id);

    Bindings bindings_;
    std::array<Pad, capacity> pads_{};
};

}  // namespace tarnwick::sdl
