#include "input/joystick.h"

#include "common/illegal_function_call.h"

namespace tarnwick {

Joystick::~Joystick() {
    if (polling_ && ticker_) ticker_->stop();
}

void Joystick::startPolling() {
    if (polling_) return;
    polling_ = true;
    if (ticker_) ticker_->start(*this);
}

int16_t Joystick::readAxis(int16_t axis) {
    if (axis < 0 || axis >= axisCount) illegalFunctionCall();
    startPolling();
    // Every read samples all four axes afresh; an axis the device cannot
    // answer keeps its last reading.
    if (device_) device_->sampleAxes(axisReading_);
    const int16_t reading = axisReading_[axis];
    if (listener_) listener_->axisRead(axis, reading);
    return reading;
}

int16_t Joystick::buttonPressed(int16_t index) {
    if (index < 0 || index >= buttonIndexCount) illegalFunctionCall();
    startPolling();
    const int button = index / 2;
    bool pressed;
    if (index % 2 == 0) {
        // Read and clear in one step the poll cannot split, so a press
        // latched in between is kept for the next read.
        pressed = buttonLatch_[button].exchange(false);
    } else {
        pressed = device_ && device_->buttonDown(button);
    }
    if (listener_) listener_->buttonRead(index, pressed);
    return pressed ? int16_t{-1} : int16_t{0};
}

void Joystick::pollButtons() {
    if (!device_) return;
    for (int button = 0; button < buttonCount; ++button) {
        if (!buttonLatch_[button].load() && device_->buttonDown(button)) {
            buttonLatch_[button].store(true);
        }
    }
}

}  // namespace tarnwick
