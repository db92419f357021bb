#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

// The built-in world: dials, palette, vertices, face definitions, objects.
std::span<const int32_t> worldData();

}  // namespace tarnwick
