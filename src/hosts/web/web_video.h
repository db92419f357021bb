#pragma once

#include "display/page_output.h"
#include "display/raster_display.h"
#include "hosts/shared/frame_pacer.h"
#include "hosts/shared/page_colours.h"
#include "hosts/web/rgba_page.h"

namespace tarnwick::web {

// The page's picture: the shown page goes through the palette into RGBA,
// into Module.tarnwickImage (an ImageData of 320x200) when it changed, and
// is handed to Module.onPut, which shows it scaled. A page swap waits for
// the animation frame at which its frame's time has come, so the flight
// runs at the pacer's rate whatever the display's refresh. A hidden tab
// gets no animation frames: the flight waits, and goes on when it is back.
class WebVideo final : public PageOutput {
public:
    explicit WebVideo(int framesPerSecond = defaultFramesPerSecond) : pacer_(framesPerSecond) {}

    void pageShown(const RasterDisplay& display) override;
    // The title wait refreshes at every poll. A page that has changed is
    // put and its animation frame waited for; one that has not is not put
    // again, and the poll waits for input (waitForInput), so a title on
    // view costs nothing until a key, a tap or a pad button comes.
    void refresh(const RasterDisplay& display) override;

private:
    void put(const RasterDisplay& display);
    // A page swap that shows the page as it was puts nothing: the view
    // already holds it.
    void putIfChanged(const RasterDisplay& display);
    void waitForCallback();

    FramePacer pacer_;
    RgbaPage rgba_{};
    ShownPicture shown_;
    bool haveCallback_ = false;
    Nanoseconds callbackTime_ = 0;
    Nanoseconds callbackInterval_ = 0;
};

}  // namespace tarnwick::web
