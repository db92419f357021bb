#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarnwick {

struct FlightState;

// One line of a flight's trace, written right after frame k's page swap:
// "k posX posY posZ heading turnRate speed climbRate bankAngle pitchAngle
// visibleFaceCount", no newline. Every host that traces writes the same
// text, so traces from different hosts compare as text.
struct TraceLine {
    std::array<char, 96> text{};
    int length = 0;
    std::string_view view() const { return {text.data(), static_cast<size_t>(length)}; }
};

TraceLine traceLine(int64_t frame, const FlightState& flight, int visibleFaceCount);

}  // namespace tarnwick
