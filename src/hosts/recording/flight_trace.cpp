/*
 * Formats one frame's flight state and visible face count as a line of trace text.
 */
#include "hosts/recording/flight_trace.h"

#include <cinttypes>
#include <cstdio>

#include "flight/flight_state.h"

namespace tarnwick {

TraceLine traceLine(int64_t frame, const FlightState& f, int visibleFaceCount) {
    TraceLine line;
    const int n = std::snprintf(line.text.data(), line.text.size(), "%" PRId64 " %d %d %d %d %d %d %d %d %d %d", frame,
                                f.posX, f.posY, f.posZ, f.heading, f.turnRate, f.speed, f.climbRate, f.bankAngle,
                                f.pitchAngle, visibleFaceCount);
    // snprintf returns the length the full text needs, so a cut line is set to 95, leaving out the
    // terminator; an error gives an empty line.
    line.length = n < 0 ? 0 : (n < static_cast<int>(line.text.size()) ? n : static_cast<int>(line.text.size()) - 1);
    return line;
}

}  // namespace tarnwick
