#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "display/page_output.h"
#include "display/raster_display.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/page_colours.h"
#include "hosts/sdl/desktop_options.h"
#include "hosts/sdl/present_choice.h"
#include "hosts/sdl/window_memory.h"
#include "hosts/sdl/window_surface.h"

namespace tarnwick::sdl {

// The window that shows the shown page, letterboxed in black, in one of the
// scaling modes (see Layout): by default scaled by a whole multiple with
// nearest-neighbour, then to the 4:3 area with linear filtering; in the
// exact modes by whole multiples only. Where the renderer draws on graphics hardware the page goes
// through a streaming texture; where it would draw on the CPU (SDL's
// software renderer, a software GL) the page scaler draws the same picture
// straight in the window's own pixels, far more cheaply. Each page swap
// waits for its frame's time on the pacer's clock before it is shown, so
// the flight runs at the same speed on every display.
//
// TARNWICK_PRESENT=renderer or =window-surface in the environment picks
// one of the two whatever the renderer, to compare them (present_choice.h).
class SdlVideo final : public PageOutput {
public:
    explicit SdlVideo(FrameClock& clock) : clock_(clock) {}
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Opens the window as the options ask (size, full screen, frame rate,
    // the screenshots' folder); false with a reason when no window can be
    // had.
    bool open(const DesktopOptions& options, std::string& error);

    SDL_Window* window() const { return window_; }

    void pageShown(const RasterDisplay& display) override;
    // The title wait refreshes at every poll: a page that has not changed is
    // not drawn again, and the poll sleeps until the user or the window
    // system does something, so the wait costs next to nothing.
    void refresh(const RasterDisplay& display) override;

    // F11 and Alt+Enter: switches the full screen the window is meant to
    // have. Presses within one key poll cancel out; applyFullScreen, at the
    // end of the poll, asks the window system for what is left.
    void toggleFullScreen() { fullScreenWanted_ = !fullScreenWanted_; }
    void applyFullScreen();
    // Where the window is: its size and place when last seen windowed, and
    // whether it is in full screen. Noted at every key poll, from what the
    // window system last told, never asking it again.
    WindowPlacement placement() const;
    void notePlacement();
    // The window is on view: where the window manager has put it is where
    // it stands until the player moves it (see settledPlacement).
    void noteShown();
    // The placement when the window first came on view (or as it opened,
    // if it never did): what the player changed is measured from there.
    WindowPlacement settledPlacement() const;
    // The window needs drawing again (uncovered, resized).
    void markDirty() { dirty_ = true; }

    // Steps to the next scaling mode (4:3, integer, integer-4:3, round
    // again) that changes the picture, draws the page on view in it at
    // once, as the title wait would not, and names it in the window's title
    // for two seconds. The mode starts as the options say.
    void cycleScale();
    // Puts the window's own title back once the mode has been shown.
    void restoreTitle();
    ScaleMode scale() const { return scale_; }

    // Saves the page on view as tarnwick-NNNNNN.png, NNNNNN the frame on
    // view (000000 on the title screen). A failure is one line on stderr;
    // the flight goes on either way.
    void saveScreenshot();

private:
    bool createRenderer(bool vsync, Uint32 kind);
    void destroyRenderer();
    bool openWindowSurface();
    bool wantsWindowSurface();
    void present(const RasterDisplay& display);
    void presentShown();
    void presentWithRenderer();
    void upload();
    bool ensureScaledTarget(int multiple);
    int displayRefreshRate() const;
    void waitForEvents();
    void outputSize(int& width, int& height) const;

    FrameClock& clock_;
    FramePacer pacer_;
    std::string screenshotFolder_ = ".";
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* page_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    std::unique_ptr<WindowSurface> surface_;
    int scaledMultiple_ = 0;
    ScaleMode scale_ = ScaleMode::Stretch4To3;
    PresentChoice present_ = PresentChoice::Automatic;
    bool targets_ = false;
    bool dirty_ = true;
    bool fullScreenWanted_ = false;
    bool fullScreenAsked_ = false;
    WindowPlacement windowed_;
    WindowPlacement settled_;
    bool shownYet_ = false;
    Uint64 captionUntil_ = 0;  // SDL's ticks when the title goes back, 0 when it is the window's own
    int64_t framesShown_ = 0;
    ShownPicture shown_;
};

}  // namespace tarnwick::sdl
