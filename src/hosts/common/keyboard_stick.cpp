#include "hosts/common/keyboard_stick.h"

namespace tarnwick {

namespace {

// One axis: lowKey is left or forward, highKey right or back.
uint8_t keyAxis(bool lowKey, bool highKey) {
    if (lowKey == highKey) return stickRest;
    return lowKey ? stickLow : stickHigh;
}

}  // namespace

StickReading KeyboardStick::reading() const {
    return StickReading{
        keyAxis(held(StickKey::left), held(StickKey::right)),
        keyAxis(held(StickKey::forward), held(StickKey::back)),
        held(StickKey::climb),
        held(StickKey::descend),
    };
}

StickReading combinedReading(const KeyboardStick& keyboard, const std::optional<StickReading>& pad) {
    return pad ? *pad : keyboard.reading();
}

}  // namespace tarnwick
