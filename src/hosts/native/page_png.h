#pragma once

#include <cstdio>

#include "display/raster_display.h"

namespace tarnwick {

// The page as a 320x200 RGB PNG through the palette, in the standard
// colours: what a screenshot and a replayed frame's dump both write, so the
// two compare pixel for pixel. False when the stream refused the bytes.
bool writePagePng(std::FILE* file, const Page& page, const Palette& palette);

}  // namespace tarnwick
