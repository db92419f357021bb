#include "hosts/web/web_video.h"

#include <emscripten.h>

#include "hosts/web/frame_wait.h"

namespace {

// clang-format off
EM_JS(void, tarnwick_put_page, (const uint8_t* rgba, int width, int height), {
    // The picture is the program's own RGBA in place, not a copy: the
    // page's memory never grows, so the view of it stays valid.
    if (!Module.tarnwickImage) {
        Module.tarnwickImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    }
    // The page shows it in its own view, scaled as its settings say.
    if (Module.onPut) Module.onPut(Module.tarnwickImage);
});
// clang-format on

// clang-format off
EM_JS(void, tarnwick_page_shown, (), {
    if (Module.onPageShown) Module.onPageShown();
});
// clang-format on

}  // namespace

namespace tarnwick::web {

void WebVideo::put(const RasterDisplay& display) {
    shown_.take(display);
    pageToRgba(shown_.page(), shown_.palette(), rgba_);
    tarnwick_put_page(rgba_.data(), pageWidth, pageHeight);
}

void WebVideo::waitForCallback() {
    const auto time = static_cast<Nanoseconds>(waitForNextFrame() * 1e6);
    callbackInterval_ = haveCallback_ ? time - callbackTime_ : 0;
    callbackTime_ = time;
    haveCallback_ = true;
}

void WebVideo::putIfChanged(const RasterDisplay& display) {
    if (shown_.differsFrom(display)) put(display);
}

void WebVideo::pageShown(const RasterDisplay& display) {
    if (!pacer_.paced()) {
        putIfChanged(display);
        tarnwick_page_shown();
        yieldToBrowser();
        return;
    }
    // Several frames may come due at one animation frame (a browser that
    // calls back at 30 Hz): they all run, and the last one is seen.
    while (!haveCallback_ || !pacer_.dueAtCallback(callbackTime_, callbackInterval_)) waitForCallback();
    putIfChanged(display);
    pacer_.shown(callbackTime_);
    tarnwick_page_shown();
}

void WebVideo::refresh(const RasterDisplay& display) {
    if (shown_.differsFrom(display)) {
        put(display);
        waitForCallback();
        return;
    }
    // A poll that finds the page as it was shown is waiting for input, and
    // nothing it could find changes until some happens.
    waitForInput();
    // The last animation frame's time is stale by now: the next frame
    // waits for one of its own.
    haveCallback_ = false;
}

}  // namespace tarnwick::web
