#pragma once

#include <cstdio>

#include <string>

#include "display/raster_display.h"
#include "hosts/native/atomic_file.h"

namespace tarnwick {

// The page as a 320x200 RGB PNG through the palette, in the standard
// colours: what a screenshot and a replayed frame's dump both write, so the
// two compare pixel for pixel. False when the stream refused the bytes.
bool writePagePng(std::FILE* file, const Page& page, const Palette& palette);

// Opens file for path and writes the page's PNG into it, to be committed
// by the caller; false with a reason naming path when either failed.
bool openPagePng(AtomicFile& file, const std::string& path, const Page& page, const Palette& palette,
                 AtomicFile::Sync sync, std::string& error);

}  // namespace tarnwick
