/*
 * Refills the queue from the source, if any, then pops one key.
 */
#include "input/keyboard.h"

namespace tarnwick {

KeyText Keyboard::pollKey() {
    if (source_) source_->pumpKeys(queue_);
    return queue_.pop();
}

}  // namespace tarnwick
