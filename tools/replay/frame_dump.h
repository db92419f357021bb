#pragma once

#include <cstdint>
#include <string>

#include "display/raster_display.h"

// Whether this build writes a PNG beside each .attr dump. The browser
// build of the tool has no PNG library and writes the .attr files only.
#ifndef TARNWICK_REPLAY_PNG
#define TARNWICK_REPLAY_PNG 1
#endif

namespace tarnwick::replay {

// DIR/frame-NNNNNN, the frame number zero-padded to six digits.
std::string frameFileStem(const std::string& dir, int64_t frame);

// The page as STEM.attr, 64000 bytes, one attribute per pixel, rows from
// the top, and (where TARNWICK_REPLAY_PNG) as STEM.png, 320x200 RGB
// through the palette (elsewhere as STEM.colours, the 16 attributes'
// colours as R, G, B bytes). The .attr and the PNG are one: both are
// written out before either is put in place, so a failure or a kill leaves
// an earlier run's pair as it was. They are not synced; syncFrames does that for them all.
bool writeFrame(const std::string& stem, const Page& page, const Palette& palette, std::string& error);

// Waits until the frames written in dir are on the disk.
bool syncFrames(const std::string& dir, std::string& error);

}  // namespace tarnwick::replay
