#include "platform/fill_queue.h"

namespace tarnwick {

void FillQueue::push(FillScan scan) {
    scans_[tail_] = scan;
    tail_ = (tail_ + 1) % capacity;
    ++size_;
    if (size_ > highWater_) highWater_ = size_;
}

FillScan FillQueue::pop() {
    const FillScan scan = scans_[head_];
    head_ = (head_ + 1) % capacity;
    --size_;
    return scan;
}

}  // namespace tarnwick
