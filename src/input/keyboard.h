#pragma once

#include "input/input_devices.h"
#include "input/key_queue.h"

namespace tarnwick {

// The keyboard as the program reads it: one key text per poll, never waiting.
class Keyboard {
public:
    explicit Keyboard(KeySource* source = nullptr) : source_(source) {}

    // The oldest typed key, removed from the queue; the empty text when no
    // key waits. Host events are taken in first, so a key typed since the
    // last poll is seen now.
    KeyText pollKey();

    bool endRequested() const { return source_ && source_->endRequested(); }

    KeyQueue& queue() { return queue_; }

private:
    KeySource* source_;
    KeyQueue queue_;
};

}  // namespace tarnwick
