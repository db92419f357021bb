/*
 * Feeds the title key, then one frame's input for each key poll, with SPACE closing the last frame
 * and nothing after it.
 */
#include "hosts/recording/headless_input.h"

#include "input/joystick.h"

namespace tarnwick {

void HeadlessInput::pumpKeys(KeyQueue& queue) {
    if (!titleKeyGiven_) {
        titleKeyGiven_ = true;
        queue.push(KeyText::character('\r'));
        return;
    }
    if (done_ >= frames_) return;
    input_ = frameInput(++done_);
    // input_ must already be this frame's, since the poll reads the buttons back through
    // buttonDown.
    if (joystick_ && input_.tick) joystick_->pollButtons();
    if (done_ == frames_) {
        queue.push(KeyText::character(' '));
    } else if (!input_.key.empty()) {
        queue.push(input_.key);
    }
}

bool HeadlessInput::buttonDown(int button) {
    if (button == 0) return input_.buttonA;
    if (button == 1) return input_.buttonC;
    return false;
}

}  // namespace tarnwick
