/*
 * Supplies each headless frame from a FrameCursor and filters the user's keys during playback.
 */
#include "hosts/recording/scripted_input.h"

namespace tarnwick {

HeadlessFrame ScriptedInput::frameInput(int64_t) {
    const FrameInput input = cursor_.next();
    HeadlessFrame frame;
    frame.axes = {input.axis0, input.axis1, 0, 0};
    frame.buttonA = input.buttonA;
    frame.buttonC = input.buttonC;
    return frame;
}

void PlaybackKeys::pumpKeys(KeyQueue& queue) {
    // The user's keys go into typed_, not queue, so they never mix with the script's.
    user_.pumpKeys(typed_);
    for (KeyText key = typed_.pop(); !key.empty(); key = typed_.pop()) {
        if (key.view() == " ") userEnded_ = true;
    }
    script_.pumpKeys(queue);
}

}  // namespace tarnwick
