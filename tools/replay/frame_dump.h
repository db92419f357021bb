#pragma once

#include <cstdint>
#include <string>

#include "platform/raster_display.h"

namespace replay {

// DIR/frame-NNNNNN, the frame number zero-padded to six digits.
std::string frameFileStem(const std::string& dir, int64_t frame);

// The page as 64000 bytes, one attribute per pixel, rows from the top.
bool writeAttributeFile(const std::string& path, const tarnwick::Page& page, std::string& error);

// The page as a 320x200 RGB PNG through the palette, in the standard colours.
bool writePagePng(const std::string& path, const tarnwick::Page& page,
                  const tarnwick::Palette& palette, std::string& error);

}  // namespace replay
