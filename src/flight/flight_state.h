#pragma once

#include <cstdint>

namespace tarnwick {

// The helicopter, which is also the camera. All fields 16-bit signed.
struct FlightState {
    int16_t posX = -1000;
    int16_t posY = 150;
    int16_t posZ = 400;
    int16_t prevX = -1000;
    int16_t prevY = 150;
    int16_t prevZ = 400;
    int16_t heading = 90;
    int16_t turnRate = 0;
    int16_t speed = 0;
    int16_t climbRate = 0;
    int16_t bankAngle = 0;
    int16_t pitchAngle = 0;
};

}  // namespace tarnwick
