#pragma once

#include "display/page_output.h"
#include "input/input_devices.h"

namespace tarnwick {

// The devices a host hands to the program. Any of them may be null: no
// output shows nothing, no key source types nothing, no joystick reads 0 on
// every axis and no button, no ticker never ticks. The joystick listener,
// if any, hears every joystick value the program reads.
struct Backend {
    PageOutput* output = nullptr;
    KeySource* keys = nullptr;
    JoystickDevice* joystick = nullptr;
    ButtonTicker* ticker = nullptr;
    JoystickListener* joystickListener = nullptr;
};

}  // namespace tarnwick
