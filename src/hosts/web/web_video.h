#pragma once

#include "display/page_output.h"
#include "display/raster_display.h"
#include "hosts/common/frame_pacer.h"
#include "hosts/common/page_colours.h"
#include "hosts/web/rgba_page.h"

namespace tarnwick::web {

// The page's canvas (Module.canvas, 320x200): the shown page goes through
// the palette into RGBA and onto the canvas with putImageData; the page's
// style scales it to 4:3 with square-edged pixels. A page swap waits for
// the animation frame at which its frame's time has come, so the flight
// runs at the pacer's rate whatever the display's refresh. A hidden tab
// gets no animation frames: the flight waits, and goes on when it is back.
class WebVideo final : public PageOutput {
public:
    explicit WebVideo(int framesPerSecond = defaultFramesPerSecond) : pacer_(framesPerSecond) {}

    void pageShown(const RasterDisplay& display) override;
    // The title wait refreshes at every poll: a page that has not changed is
    // not put again, only waited for.
    void refresh(const RasterDisplay& display) override;

private:
    void put(const RasterDisplay& display);
    void waitForCallback();

    FramePacer pacer_;
    RgbaPage rgba_{};
    ShownPicture shown_;
    bool haveCallback_ = false;
    Nanoseconds callbackTime_ = 0;
    Nanoseconds callbackInterval_ = 0;
};

}  // namespace tarnwick::web
