#pragma once

#include <cstdint>
#include <string>

#include "display/raster_display.h"

// Whether this build writes a PNG beside each .attr dump. The browser
// build of the tool has no PNG library and writes the .attr files only.
#ifndef TARNWICK_REPLAY_PNG
#define TARNWICK_REPLAY_PNG 1
#endif

namespace replay {

// DIR/frame-NNNNNN, the frame number zero-padded to six digits.
std::string frameFileStem(const std::string& dir, int64_t frame);

// The page as 64000 bytes, one attribute per pixel, rows from the top.
// Like the PNG below, the file appears whole or not at all.
bool writeAttributeFile(const std::string& path, const tarnwick::Page& page, std::string& error);

// The page as a 320x200 RGB PNG through the palette (only where
// TARNWICK_REPLAY_PNG).
bool writePagePng(const std::string& path, const tarnwick::Page& page,
                  const tarnwick::Palette& palette, std::string& error);

}  // namespace replay
