#pragma once

#include <array>
#include <string_view>

namespace tarnwick {

class RasterDisplay;
class Keyboard;

// clang-format off
constexpr std::array<std::string_view, 22> titleLines = {
    "Tarnwick by Marrowby",
    "",
    "Made with C++20 and GCC on a Linux PC",
    "",
    "tarnwick@users.noreply.example",
    "",
    "Any comments or suggestions appreciated",
    "",
    "",
    "",
    "Flight controls",
    "",
    "Joystick up    -    move forward",
    "Joystick down  -    move back",
    "Joystick left  -    turn left",
    "Joystick right -    turn right",
    "Button A       -    increase altitude",
    "button C       -    decrease altitude",
    "",
    "SPACE to end program",
    "",
    "Press any key to start",
};
// clang-format on

// Prints the title lines, then polls until any key comes; the key is
// consumed and its value is not used (SPACE only starts the flight). False
// when the host asked to end the program before a key came.
bool showTitleScreen(RasterDisplay& display, Keyboard& keyboard);

}  // namespace tarnwick
