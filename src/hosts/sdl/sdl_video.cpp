#include "hosts/sdl/sdl_video.h"

#include <cstdio>
#include <string_view>

#include "hosts/shared/page_colours.h"
#include "hosts/sdl/screenshots.h"
#include "hosts/sdl/address_space.h"
#include "hosts/sdl/present_choice.h"
#include "hosts/sdl/presentation.h"
#include "hosts/sdl/software_rendering.h"
#include "hosts/sdl/window_identity.h"
#include "hosts/sdl/window_title.h"
#include "hosts/sdl/x11_extensions.h"
#include "hosts/sdl/x11_full_screen.h"
#include "hosts/sdl/x11_loss.h"

namespace tarnwick::sdl {

namespace {

constexpr int idleWaitMilliseconds = 500;
constexpr const char* windowTitle = "Tarnwick";
constexpr Uint64 captionMilliseconds = 2000;

}  // namespace

SdlVideo::~SdlVideo() {
    // After a lost connection no X or GL call can be made: the process is
    // about to end, and the window system takes the rest with it.
    if (displayLost()) return;
    destroyRenderer();
    surface_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

int SdlVideo::displayRefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 0;
}

bool SdlVideo::open(const DesktopOptions& options, std::string& error) {
    pacer_ = FramePacer(options.framesPerSecond);
    std::string warning;
    present_ = presentChoiceFrom(SDL_getenv("TARNWICK_PRESENT"), warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    scale_ = options.scale;
    screenshotFolder_ = options.screenshotDir.empty() ? "." : options.screenshotDir;
    SDL_DisplayMode desktop{};
    int width = 960;
    int height = 720;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        defaultWindowSize(desktop.w, desktop.h, width, height);
    }
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        width = options.windowWidth;
        height = options.windowHeight;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::string_view(driver) == "x11";
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // On X11 the full screen is asked of the window manager directly, once
    // the window is up (see applyFullScreen); SDL must not think the window
    // is in full screen, or it would put it back after every change of the
    // window's state.
    fullScreenWanted_ = options.fullScreen;
    if (options.fullScreen && !x11) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullScreenAsked_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Made for OpenGL from the start: the GL renderer would otherwise throw
    // the first window away and open another, so a window would appear,
    // vanish and appear again (and anything that found the first one, a
    // window manager or a test, would hold a dead window). Not where the
    // address space is too small for the GL driver, which faults rather
    // than fail there: the window is then made plainly and drawn on the CPU.
    // Nor where the page scaler is to draw anyway, asked for or because GL
    // could only draw on the CPU: a GL driver once loaded stays for the
    // whole run (a software one with a thread per processor and some 70 MB
    // more), and loading it delays the first picture.
    const bool scalerOnly = x11 && present_ != PresentChoice::Renderer &&
                            (present_ == PresentChoice::WindowSurface ||
                             glDrawsOnTheCpu(x11ServerExtensions(), SDL_getenv("LIBGL_ALWAYS_SOFTWARE")));
    const bool openGl = !scalerOnly && addressSpaceLeavesRoomForOpenGl();
    // Where the settings put it, else centred.
    const int x = options.windowX.value_or(SDL_WINDOWPOS_CENTERED);
    const int y = options.windowY.value_or(SDL_WINDOWPOS_CENTERED);
    if (openGl) window_ = SDL_CreateWindow(windowTitle, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    const bool glWindow = window_ != nullptr;
    if (!window_) window_ = SDL_CreateWindow(windowTitle, x, y, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    setWindowIcon(window_);
    notePlacement();
    settled_ = placement();
    applyFullScreen();
    // Frames wait for the vertical refresh where the display has one, so
    // none is shown torn or two in one refresh. Not when the frames come
    // faster than the display refreshes (--fps above its rate, or 0): the
    // refresh would then set the speed. A display that does not say its
    // rate is taken to refresh 60 times a second, as nearly all do at least.
    const int refresh = displayRefreshRate();
    const bool vsync = pacer_.paced() && pacer_.framesPerSecond() <= (refresh > 0 ? refresh : defaultFramesPerSecond);
    const bool accelerated = glWindow && createRenderer(vsync, SDL_RENDERER_ACCELERATED);
    if (accelerated && !wantsWindowSurface()) return true;
    // A window's surface and a renderer never share a window: the renderer
    // goes first, and comes back if the surface cannot be drawn in. Without
    // a renderer at all (none could be made, or no GL) the page scaler
    // draws in the surface too, before SDL's software renderer is tried.
    destroyRenderer();
    if (present_ != PresentChoice::Renderer && openWindowSurface()) return true;
    if (accelerated && createRenderer(vsync, SDL_RENDERER_ACCELERATED)) return true;
    if (createRenderer(vsync, SDL_RENDERER_SOFTWARE)) return true;
    if (openWindowSurface()) return true;
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
}

bool SdlVideo::openWindowSurface() {
    // The window's pixels go to the window system as they are (shared
    // memory on X11), not through a texture of a renderer SDL would make
    // for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = std::make_unique<WindowSurface>(window_);
    surface_->setScale(scale_);
    if (surface_->open()) return true;
    surface_.reset();
#if SDL_VERSION_ATLEAST(2, 28, 0)
    SDL_DestroyWindowSurface(window_);
#endif
    return false;
}

bool SdlVideo::createRenderer(bool vsync, Uint32 kind) {
    renderer_ = SDL_CreateRenderer(window_, -1, kind | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    }
    page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pageWidth, pageHeight);
    if (!page_) {
        destroyRenderer();
        return false;
    }
    SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlVideo::destroyRenderer() {
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (page_) SDL_DestroyTexture(page_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    scaled_ = nullptr;
    page_ = nullptr;
    renderer_ = nullptr;
    scaledMultiple_ = 0;
    targets_ = false;
}

// The page scaler draws where the renderer would scale on the CPU anyway.
// Only on X11, whose window surface is shared memory the server reads; on
// Wayland SDL would make a renderer for the surface again.
bool SdlVideo::wantsWindowSurface() {
    if (present_ == PresentChoice::Renderer) return false;
    if (present_ == PresentChoice::WindowSurface) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "x11" && drawsOnTheCpu(renderer_);
}

void SdlVideo::applyFullScreen() {
    if (fullScreenWanted_ == fullScreenAsked_ || displayLost()) return;
    fullScreenAsked_ = fullScreenWanted_;
    if (askForFullScreen(window_, fullScreenAsked_)) return;
    SDL_SetWindowFullscreen(window_, fullScreenAsked_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlVideo::notePlacement() {
    // In full screen the window has the screen's size: the size to come
    // back to is the one it had before.
    if (fullScreenAsked_ || !window_) return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    // Where the window manager says nothing of a frame, there is none.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        windowed_.frameLeft = left;
        windowed_.frameTop = top;
    }
}

void SdlVideo::noteShown() {
    if (shownYet_) return;
    shownYet_ = true;
    notePlacement();
    settled_ = placement();
}

WindowPlacement SdlVideo::placement() const {
    WindowPlacement placement = windowed_;
    placement.fullScreen = fullScreenWanted_;
    placement.scale = scale_;
    return placement;
}

WindowPlacement SdlVideo::settledPlacement() const { return settled_; }

void SdlVideo::outputSize(int& width, int& height) const {
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    } else {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

void SdlVideo::cycleScale() {
    int width = 0, height = 0;
    outputSize(width, height);
    scale_ = nextDistinctScaleMode(scale_, width, height);
    if (surface_) surface_->setScale(scale_);
    dirty_ = true;
    presentShown();
    const std::string title = std::string(windowTitle) + " \u2014 " + scaleModeCaption(scale_, width, height);
    setWindowTitle(window_, title);
    captionUntil_ = SDL_GetTicks64() + captionMilliseconds;
}

void SdlVideo::restoreTitle() {
    if (captionUntil_ == 0 || SDL_GetTicks64() < captionUntil_) return;
    captionUntil_ = 0;
    setWindowTitle(window_, windowTitle);
}

void SdlVideo::upload() {
    AttributeColours argb = attributeColours(shown_.palette());
    for (uint32_t& colour : argb) colour |= 0xFF000000u;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) != 0) return;
    const Page& page = shown_.page();
    for (int y = 0; y < pageHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = &page[pixelIndex(0, y)];
        for (int x = 0; x < pageWidth; ++x) row[x] = argb[source[x] & 15];
    }
    SDL_UnlockTexture(page_);
}

bool SdlVideo::ensureScaledTarget(int multiple) {
    if (!targets_) return false;
    if (scaled_ && scaledMultiple_ == multiple) return true;
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pageWidth * multiple,
                                pageHeight * multiple);
    scaledMultiple_ = scaled_ ? multiple : 0;
    if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    return scaled_ != nullptr;
}

void SdlVideo::pageShown(const RasterDisplay& display) {
    ++framesShown_;
    pacer_.waitToShow(clock_);
    present(display);
    pacer_.shown(clock_.now());
}

void SdlVideo::refresh(const RasterDisplay& display) {
    if (dirty_ || shown_.differsFrom(display)) {
        present(display);
        return;
    }
    waitForEvents();
}

void SdlVideo::waitForEvents() {
    if (displayLost()) return;
    if (SDL_NumJoysticks() > 0) {
        // SDL reads game pads by polling, and its event wait would then wake
        // every millisecond: sleep to the next refresh instead, and the key
        // poll takes in what the pads did meanwhile.
        const int refresh = displayRefreshRate();
        clock_.sleepUntil(clock_.now() + 1'000'000'000 / (refresh > 0 ? refresh : defaultFramesPerSecond));
        return;
    }
    // Until an event is queued: a key, a window event, the close request, a
    // signal. The event is not taken here but left for the key poll, so none
    // is lost on the way, the close request least of all. The bound is only
    // for what comes without an event: a pad plugged in.
    SDL_WaitEventTimeout(nullptr, idleWaitMilliseconds);
}

void SdlVideo::present(const RasterDisplay& display) {
    shown_.take(display);
    presentShown();
}

void SdlVideo::presentShown() {
    const bool redrawAll = dirty_;
    dirty_ = false;
    // A window destroyed from outside, or a display gone, is not drawn to:
    // the flight ends after this frame.
    if (windowLost() || displayLost()) return;
    if (surface_) {
        surface_->present(shown_.page(), shown_.palette(), redrawAll);
        return;
    }
    presentWithRenderer();
}

void SdlVideo::presentWithRenderer() {
    if (!renderer_) return;
    upload();
    int outputW = 0;
    int outputH = 0;
    outputSize(outputW, outputH);
    const Layout layout = layoutFor(outputW, outputH, scale_);
    const SDL_Rect area{layout.area.x, layout.area.y, layout.area.w, layout.area.h};

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The exact modes' area is a whole multiple of the page each way: the
    // page's own nearest-neighbour texture lands every pixel centre well
    // inside one texel, so nothing is blended or rounded to a neighbour.
    // Only the 4:3 stretch goes through the scaled target and its smooth
    // pass.
    if (layout.smooth && ensureScaledTarget(layout.multiple) && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scaled_, nullptr, &area);
    } else {
        SDL_RenderCopy(renderer_, page_, nullptr, &area);
    }
    SDL_RenderPresent(renderer_);
}

void SdlVideo::saveScreenshot() {
    std::string path;
    std::string error;
    if (tarnwick::saveScreenshot(screenshotFolder_, framesShown_, shown_.page(), shown_.palette(), path, error)) return;
    std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
}

}  // namespace tarnwick::sdl
