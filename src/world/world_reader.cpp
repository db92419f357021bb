#include "world/world_reader.h"

#include "world/world_data.h"

namespace tarnwick {

WorldReader::WorldReader() : values_(worldData()) {}

int32_t WorldReader::next() { return values_[position_++]; }

}  // namespace tarnwick
