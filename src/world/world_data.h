#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

// The whole stream is read at start-up and consumed to its last value.
constexpr int worldDataLength = 375;

// The built-in world: dials, palette, vertices, face definitions, objects.
std::span<const int32_t> worldData();

}  // namespace tarnwick
