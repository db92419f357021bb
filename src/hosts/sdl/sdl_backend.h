#pragma once

#include <memory>
#include <string>

#include "app/backend.h"
#include "hosts/sdl/steady_frame_clock.h"
#include "hosts/sdl/button_timer.h"
#include "hosts/sdl/sdl_video.h"

namespace tarnwick::sdl {

class SdlInput;

// The desktop: SDL's video, events and game controllers, and a thread of
// our own for the button poll. Closing it closes the window and hands the
// display back.
class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False with a one-line reason when there is no display to open.
    bool open(const DesktopOptions& options, std::string& error);
    Backend backend();

    // The user's keyboard on its own, for a played-back flight, which takes
    // its stick and buttons from a script.
    KeySource& keys();

    // Where the window is now, and where it first stood on view
    // (window_memory.h).
    WindowPlacement windowPlacement() const;
    WindowPlacement settledPlacement() const;

private:
    bool initialised_ = false;
    SteadyFrameClock clock_;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlInput> input_;
    SteadyTicks ticks_;
    ButtonTimer timer_{ticks_};
};

}  // namespace tarnwick::sdl
