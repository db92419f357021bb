#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/shared/loaded_world.h"
#include "replay/flight_track.h"

// Whether this build writes PNG files. The browser build of the tool has
// no PNG library and offers no --world-map.
#ifndef TARNWICK_REPLAY_PNG
#define TARNWICK_REPLAY_PNG 1
#endif

#if TARNWICK_REPLAY_PNG
#include "hosts/native/atomic_file.h"
#endif

namespace tarnwick::replay {

// A world seen from straight above, x to the right and z up the picture,
// so a heading reads as on a compass: 0 faces up (+z), 90 right (+x).
//
// Every face of every object is drawn as its outline, in the colour its
// attribute shows through the world's palette, lower faces first so that
// what is higher wins where outlines meet (a cube shows its top). Under
// them lie a faint grid and the 16-bit seam as dashed lines: positions wrap
// modulo 65536, so x = -32768 and x = +32768 are one line, and so are the z
// ones; each is drawn where the map reaches it. Over them go the flight's
// track, with a dot where it ends, and the start, a ring with a line along
// its heading; a key in the lower left corner gives the grid's spacing.
//
// The map fits the faces, the start and the track with a margin, at the
// same scale on both axes: mapLongSide pixels on the longer side, the
// shorter at least mapShortSide.
constexpr int mapLongSide = 1024;
constexpr int mapShortSide = 256;

// The colours the map adds to the world's, none of them one of the
// display's 16, so a face is never taken for them.
constexpr uint32_t mapBackground = 0x16161E;
constexpr uint32_t mapGrid = 0x2C2C3A;
constexpr uint32_t mapLabel = 0x9090A8;
constexpr uint32_t mapSeam = 0x38D0C0;
constexpr uint32_t mapTrack = 0xFFC83C;
constexpr uint32_t mapStart = 0xFF3C78;

// Where world points fall on the picture: pixel centres are whole numbers.
struct MapView {
    int width = 0;
    int height = 0;
    double centreX = 0;
    double centreZ = 0;
    double scale = 1;  // pixels per world unit

    double column(double x) const { return (width - 1) / 2.0 + (x - centreX) * scale; }
    double row(double z) const { return (height - 1) / 2.0 - (z - centreZ) * scale; }
};

struct WorldMap {
    MapView view;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top

    uint32_t at(int column, int row) const { return pixels[static_cast<size_t>(row) * view.width + column]; }
};

// The map of a world already checked, with the track of a flight in it
// (none: the world alone). A step of the track that wraps across the seam
// is drawn on both sides of it, never as a line across the map.
WorldMap drawWorldMap(const LoadedWorld& world, std::span<const TrackPoint> track);

#if TARNWICK_REPLAY_PNG
// Writes the map as an RGB PNG into file, open for path (which messages
// name); the caller commits it. False with a reason.
bool writeWorldMap(AtomicFile& file, const std::string& path, const WorldMap& map, std::string& error);
#endif

}  // namespace tarnwick::replay
