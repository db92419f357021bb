#include "drawing/fill_queue.h"

#include <stdexcept>

namespace tarnwick {

void FillQueue::overflow() { throw std::length_error("flood fill queue overflow"); }

}  // namespace tarnwick
