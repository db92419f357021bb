#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarnwick {

// A world stream as a world file, one record to a line, with a comment for
// each section and each record: a world for a player to start from, which
// reads back as the same values. values must be a whole, valid stream (the
// built-in one, or one readWorldFile accepted).
std::string commentedWorld(std::span<const int32_t> values);

}  // namespace tarnwick
