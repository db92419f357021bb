#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "hosts/recording/flight_script.h"
#include "hosts/shared/loaded_world.h"

namespace tarnwick::replay {

// Where the helicopter is over the ground, as a trace line gives it.
struct TrackPoint {
    int16_t posX = 0;
    int16_t posZ = 0;
    bool operator==(const TrackPoint&) const = default;
};

// Flies the script through the whole program in world, as a replay flies
// it, and keeps posX and posZ after every frame's page swap: what each
// frame's trace line shows. A frame that leaves the helicopter where it
// was adds no point, so hovering costs nothing. Returns the program's exit
// status.
int flyTrack(const FlightScript& script, const LoadedWorld& world, std::vector<TrackPoint>& track,
             std::ostream& errors);

}  // namespace tarnwick::replay
