#include "world/world_reader.h"

#include "common/illegal_function_call.h"
#include "world/world_data.h"

namespace tarnwick {

WorldReader::WorldReader() : values_(worldData()) {}

int32_t WorldReader::next() {
    // Only a stream shorter than its own counts gets here; the built-in one
    // never does.
    if (atEnd()) illegalFunctionCall();
    return values_[position_++];
}

}  // namespace tarnwick
