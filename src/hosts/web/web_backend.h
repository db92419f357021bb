#pragma once

#include <cstdint>

#include "app/backend.h"
#include "hosts/web/button_interval.h"
#include "hosts/web/web_input.h"
#include "hosts/web/web_video.h"

namespace tarnwick::web {

// The browser: the page's canvas, its key events, the Gamepad API and an
// interval timer for the button poll.
class WebBackend {
public:
    explicit WebBackend(int framesPerSecond) : video_(framesPerSecond) {}
    Backend backend() { return {&video_, &input_, &input_, &ticks_}; }

private:
    WebVideo video_;
    WebInput input_;
    ButtonInterval ticks_;
};

// Tells the page that the program has ended, with its exit status and the
// number of frames its recording holds (0: nothing to save).
void announceEnd(int status, int64_t framesRecorded);

}  // namespace tarnwick::web
