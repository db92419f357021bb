#pragma once

#include "input/input_devices.h"

namespace tarnwick::web {

// The button poll's 18.2 ticks per second from a browser interval timer.
class ButtonInterval final : public ButtonTicker {
public:
    ~ButtonInterval() override { stop(); }

    void start(Joystick& joystick) override;
    void stop() override;

private:
    int interval_ = 0;
};

}  // namespace tarnwick::web
