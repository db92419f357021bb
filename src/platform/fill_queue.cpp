/*
 * Ring operations for the flood fill's pending scans: push throws when the ring is full, but pop
 * checks nothing, so callers must test empty() first.
 */
#include "platform/fill_queue.h"

#include <stdexcept>

namespace tarnwick {

void FillQueue::push(FillScan scan) {
    if (size_ == capacity) throw std::length_error("flood fill queue overflow");
    scans_[tail_] = scan;
    tail_ = tail_ + 1 == capacity ? 0 : tail_ + 1;
    ++size_;
    if (size_ > highWater_) highWater_ = size_;
}

FillScan FillQueue::pop() {
    const FillScan scan = scans_[head_];
    head_ = head_ + 1 == capacity ? 0 : head_ + 1;
    --size_;
    return scan;
}

}  // namespace tarnwick
