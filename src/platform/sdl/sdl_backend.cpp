#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_input.h"

namespace tarnwick::sdl {

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    timer_.stop();
    input_.reset();
    video_.reset();
    if (initialised_) SDL_Quit();
}

bool SdlBackend::open(const DesktopOptions& options, std::string& error) {
    // Without a desktop session there is nothing to open a window on; say so
    // plainly instead of letting every video driver try and complain. A
    // driver chosen explicitly (SDL_VIDEODRIVER) is still tried.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    initialised_ = true;
    // Game controllers are welcome but not required: without them the
    // keyboard is the stick.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    video_ = std::make_unique<SdlVideo>(clock_);
    if (!video_->open(options, error)) return false;
    input_ = std::make_unique<SdlInput>(*video_);
    return true;
}

Backend SdlBackend::backend() { return {video_.get(), input_.get(), input_.get(), &timer_}; }

KeySource& SdlBackend::keys() { return *input_; }

}  // namespace tarnwick::sdl
