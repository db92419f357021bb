#include "world/world_data.h"

namespace tarnwick {

std::span<const int32_t> worldData() { return {}; }

}  // namespace tarnwick
