#pragma once

#include "platform/page_output.h"
#include "platform/raster_display.h"
#include "platform/web/rgba_page.h"

namespace tarnwick::web {

// The page's canvas (Module.canvas, 320x200): the shown page goes through
// the palette into RGBA and onto the canvas with putImageData; the page's
// style scales it to 4:3 with square-edged pixels. Every show waits for the
// browser's next animation frame, so the loop runs at the display's refresh.
class WebVideo final : public PageOutput {
public:
    void pageShown(const RasterDisplay& display) override;
    // The title wait refreshes at every poll: a page that has not changed is
    // not put again, only waited for.
    void refresh(const RasterDisplay& display) override;

private:
    void put(const RasterDisplay& display);

    RgbaPage rgba_{};
    bool shownOnce_ = false;
    Page lastPage_{};
    Palette lastPalette_{};
};

}  // namespace tarnwick::web
