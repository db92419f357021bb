/*
 * A ring of fixed size: head_ marks the oldest key, and head_ plus size_, wrapped, the next free
 * slot.
 */
#include "input/key_queue.h"

namespace tarnwick {

bool KeyQueue::push(KeyText key) {
    if (key.empty() || size_ == capacity) return false;
    keys_[(head_ + size_) % capacity] = key;
    ++size_;
    return true;
}

KeyText KeyQueue::pop() {
    if (size_ == 0) return {};
    const KeyText key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --size_;
    return key;
}

}  // namespace tarnwick
