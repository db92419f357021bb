#pragma once

namespace tarnwick {

class RasterDisplay;

// What a backend implements to show pages: a window, a canvas, or a tool
// that writes frames to files. The core never knows which.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    // setPages has just chosen the shown page: put it on view.
    virtual void pageShown(const RasterDisplay& display) = 0;
    // The drawing page is the shown page and the program is polling: show
    // the page as it stands now.
    virtual void refresh(const RasterDisplay& display) = 0;
};

}  // namespace tarnwick
