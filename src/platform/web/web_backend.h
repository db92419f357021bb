#pragma once

#include "app/program.h"
#include "platform/web/button_interval.h"
#include "platform/web/web_input.h"
#include "platform/web/web_video.h"

namespace tarnwick::web {

// The browser: the page's canvas, its key events, the Gamepad API and an
// interval timer for the button poll.
class WebBackend {
public:
    Backend backend() { return {&video_, &input_, &input_, &ticks_}; }

private:
    WebVideo video_;
    WebInput input_;
    ButtonInterval ticks_;
};

// Tells the page that the program has ended, with its exit status.
void announceEnd(int status);

}  // namespace tarnwick::web
