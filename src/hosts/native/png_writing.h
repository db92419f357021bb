#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "hosts/native/atomic_file.h"

namespace tarnwick {

// Fills one row of an RGB picture, 3 bytes a pixel, the row y from the top.
using RgbRow = std::function<void(int y, uint8_t* row)>;

// Writes a width x height RGB PNG of 8 bits a channel to file, row by
// row. False when libpng or the stream failed; libpng itself prints
// nothing, so the caller tells the failure once, with its reason.
bool writeRgbPng(std::FILE* file, int width, int height, const RgbRow& rowOf);

// The same into file, opened for path and still to be committed: on a
// failure the file is dropped and error is "cannot write PATH: reason".
bool writeRgbPng(AtomicFile& file, const std::string& path, int width, int height, const RgbRow& rowOf,
                 std::string& error);

}  // namespace tarnwick
