/*
 * Key polls drive the playback: each one that loads a frame sets the input that later axis and
 * button reads answer from.
 */
#include "hosts/common/scripted_input.h"

#include "input/joystick.h"

namespace tarnwick {

void ScriptedInput::pumpKeys(KeyQueue& queue) {
    if (!titleKeyGiven_) {
        titleKeyGiven_ = true;
        queue.push(KeyText::character('\r'));
        return;
    }
    // Frame k's key poll comes right before its controls.
    if (cursor_.framesDone() >= script_.frameCount()) return;
    input_ = cursor_.next();
    // Must follow the load, or the latches would get the previous frame's buttons.
    if (joystick_) joystick_->pollButtons();
    if (cursor_.framesDone() == script_.frameCount()) queue.push(KeyText::character(' '));
}

void ScriptedInput::sampleAxes(std::array<uint8_t, axisCount>& readings) {
    readings = {input_.axis0, input_.axis1, 0, 0};
}

bool ScriptedInput::buttonDown(int button) {
    if (button == 0) return input_.buttonA;
    if (button == 1) return input_.buttonC;
    return false;
}

void PlaybackKeys::pumpKeys(KeyQueue& queue) {
    // The user's keys go to a queue of their own, emptied here, so none reaches the program.
    user_.pumpKeys(typed_);
    for (KeyText key = typed_.pop(); !key.empty(); key = typed_.pop()) {
        if (key.view() == " ") userEnded_ = true;
    }
    // Runs even after the user's SPACE, so the frame in progress still gets its input.
    script_.pumpKeys(queue);
}

}  // namespace tarnwick
