#include "hosts/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "hosts/shared/printable_text.h"

#include "hosts/sdl/sdl_input.h"
#include "hosts/sdl/window_identity.h"
#include "hosts/sdl/x11_loss.h"

namespace tarnwick::sdl {

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    timer_.stop();
    input_.reset();
    video_.reset();
    if (initialised_ && !displayLost()) SDL_Quit();
}

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Opens SDL's video on the display the session names, and on nothing else:
// left to itself SDL falls back to an offscreen driver when the display
// cannot be opened, and the program would fly on where nobody sees it. A
// driver the user names in SDL_VIDEODRIVER (offscreen included) is used as
// asked.
bool openVideo(std::string& error) {
    nameWindowClass();
    if (!environment("SDL_VIDEODRIVER").empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot open the video driver ") + printable(environment("SDL_VIDEODRIVER")) + " (" +
                SDL_GetError() + ")";
        return false;
    }
    const std::string wayland = environment("WAYLAND_DISPLAY");
    const std::string x11 = environment("DISPLAY");
    if (wayland.empty() && x11.empty()) {
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    std::vector<std::string> tried;
    for (const auto& [driver, display, name] :
         {std::tuple{"wayland", wayland, "Wayland display "}, std::tuple{"x11", x11, "display "}}) {
        if (display.empty()) continue;
        // Without XDG_RUNTIME_DIR a Wayland display named by a relative name
        // cannot be found; the Wayland library would only say so on stderr.
        if (std::string_view(driver) == "wayland" && display.front() != '/' && environment("XDG_RUNTIME_DIR").empty()) {
            tried.push_back(name + printable(display) + " (XDG_RUNTIME_DIR is not set)");
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        // Before SDL's own X11 set-up, which keeps the handlers it finds and
        // hands its errors on to them, to the very end.
        if (std::string_view(driver) == "x11") watchForLostDisplay();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        tried.push_back(name + printable(display));
    }
    error = "cannot open " + tried.front() + (tried.size() > 1 ? " or " + tried.back() : "");
    return false;
}

}  // namespace

bool SdlBackend::open(const DesktopOptions& options, std::string& error) {
    // SDL's handlers would take SIGINT and SIGTERM from the start, and a
    // display that never answers would then hold the program with nothing
    // to end it: the program installs its own once the window is up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL (") + SDL_GetError() + ")";
        return false;
    }
    initialised_ = true;
    if (!openVideo(error)) return false;
    // Game pads are welcome but not required: the keyboard is always a
    // stick too. (Game controllers bring the joystick subsystem with them.)
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    video_ = std::make_unique<SdlVideo>(clock_);
    if (!video_->open(options, error)) return false;
    input_ = std::make_unique<SdlInput>(*video_, options.bindings);
    // From here a lost display ends the flight, which keeps its recording.
    outliveLostDisplay(video_->window());
    return true;
}

Backend SdlBackend::backend() { return {video_.get(), input_.get(), input_.get(), &timer_}; }

KeySource& SdlBackend::keys() { return *input_; }

WindowPlacement SdlBackend::windowPlacement() const { return video_ ? video_->placement() : WindowPlacement{}; }
WindowPlacement SdlBackend::settledPlacement() const { return video_ ? video_->settledPlacement() : WindowPlacement{}; }

}  // namespace tarnwick::sdl
