#pragma once

#include <memory>
#include <string>

#include "app/program.h"
#include "platform/sdl/button_timer.h"

namespace tarnwick::sdl {

class SdlVideo;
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
    bool open(std::string& error);
    Backend backend();

private:
    bool initialised_ = false;
    std::unique_ptr<SdlVideo> video_;
    std::unique_ptr<SdlInput> input_;
    SteadyTicks ticks_;
    ButtonTimer timer_{ticks_};
};

}  // namespace tarnwick::sdl
