/*
 * Allocates the fill queue's ring and raises its overflow error.
 */
#include "drawing/fill_queue.h"

#include <stdexcept>

namespace tarnwick {

FillQueue::FillQueue() : slots_(std::make_unique<FillScan[]>(slotCount)) {}

// Push calls this before storing, so queued scans stay intact.
void FillQueue::overflow() { throw std::length_error("flood fill queue overflow"); }

}  // namespace tarnwick
