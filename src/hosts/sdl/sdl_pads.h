#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "hosts/shared/stick_readings.h"
#include "input/key_queue.h"

namespace tarnwick::sdl {

// Every connected game pad, read at once. A pad SDL knows the layout of (a
// game controller) gives its left stick, D-pad and south and east buttons;
// any other joystick gives its first two axes and buttons 0 and 1.
class SdlPads {
public:
    static constexpr int capacity = 8;

    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Follows pads being plugged in and out, and types the key of each
    // button that goes down (padButtonKey); true when the event was a pad's.
    bool handle(const SDL_Event& event, std::optional<KeyText>& typed);

    // Every pad's reading added to the merge.
    void addReadings(StickMerge& merge) const;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_Joystick* joystick = nullptr;  // the controller's own, or a plain joystick
        SDL_JoystickID id = -1;
    };

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    const Pad* find(SDL_JoystickID id) const;

    std::array<Pad, capacity> pads_{};
};

}  // namespace tarnwick::sdl
